#pragma once
// The 20-point strip the window draws over the top of the screen while the
// status bar is shown: black, with the time of day in the middle and, while
// the network is in use, a small spinning activity indicator beside it.

#include "platform/ui/View.h"

namespace ui {

class StatusBarView : public View {
  public:
    static constexpr Float kActivitySide = 14;
    static constexpr Float kActivityGap = 6;

    explicit StatusBarView(const Rect& frame);

    // The platform's network activity indicator, one for every window. Safe
    // from any thread; windows show a change with their next frame.
    static void setNetworkActivityIndicatorVisible(bool visible);
    static bool isNetworkActivityIndicatorVisible();
    // Where the indicator sits in a bar of this width: left of the clock.
    static Rect activityIndicatorRect(Float barWidth);

    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "StatusBarView"; }
};

}  // namespace ui
