#pragma once
// A read-only text view whose only menu is the edit menu (copy, select).

#include "platform/ui/TextView.h"

class ZTBookCopyOnlyTextView : public ui::TextView {
  public:
    using ui::TextView::TextView;

    // Shows the shared edit menu pointing at (160, 160, 10, 10) of the view,
    // when the view can become the first responder.
    void showMenu();
    // Only copy and select.
    static bool canPerformAction(const std::string& action);

    bool canBecomeFirstResponder() const override { return !isHidden(); }
    std::string typeName() const override { return "ZTBookCopyOnlyTextView"; }
};
