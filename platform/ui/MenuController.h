#pragma once
// The shared edit menu (copy, select…) shown next to a rectangle of a view.
// There is one menu for the whole program. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {

class MenuController {
  public:
    static MenuController& shared();

    // Where the menu points: a rectangle in `view`'s coordinates.
    void setTargetRect(const Rect& rect, View* view);
    const Rect& targetRect() const { return targetRect_; }
    View* targetView() const { return targetView_.lock().get(); }
    bool isMenuVisible() const { return visible_; }
    void setMenuVisible(bool visible, bool animated = false);

  private:
    Rect targetRect_;
    std::weak_ptr<View> targetView_;
    bool visible_ = false;
};

}  // namespace ui
