#pragma once
// The platform's view transitions: the changes made in `animations` happen
// at once and the view is shown turning (flip), curling or dissolving into
// its new look. Without a transition kind in the options, the changes
// themselves animate, as in a plain view animation.

#include <functional>

#include "platform/ui/View.h"

namespace ui {

enum ViewTransitionOptions : unsigned {
    TransitionNone = 0,
    TransitionFlipFromLeft = 1 << 20,
    TransitionFlipFromRight = 2 << 20,
    TransitionCurlUp = 3 << 20,
    TransitionCurlDown = 4 << 20,
    TransitionCrossDissolve = 5 << 20,
    TransitionFlipFromTop = 6 << 20,
    TransitionFlipFromBottom = 7 << 20,
    TransitionMask = 7 << 20,
};

class ViewTransition {
  public:
    static void transitionWithView(View& view, double duration, unsigned options,
                                   const std::function<void()>& animations,
                                   std::function<void(bool)> completion = {});
};

}  // namespace ui
