/*
 * Holds the one menu's target as a weak view reference, so the menu never keeps a view alive.
 */
#include "platform/ui/MenuController.h"

namespace ui {

MenuController& MenuController::shared() {
    static MenuController menu;
    return menu;
}

void MenuController::setTargetRect(const Rect& rect, View* view) {
    targetRect_ = rect;
    targetView_ = view ? view->weak_from_this() : std::weak_ptr<View>();
}

void MenuController::setMenuVisible(bool visible, bool /*animated*/) {
    // The menu cannot show once its target view is gone or was never set.
    visible_ = visible && !targetView_.expired();
}

}  // namespace ui
