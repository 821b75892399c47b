/*
 * Shows the shared edit menu for a visible text view, and allows only copy and select.
 */
#include "app/Reader/ZTBookCopyOnlyTextView.h"

#include "platform/ui/MenuController.h"

void ZTBookCopyOnlyTextView::showMenu() {
    // A hidden view cannot become first responder, so it gets no menu.
    if (!canBecomeFirstResponder()) return;
    setNeedsDisplay();
    auto& menu = ui::MenuController::shared();
    menu.setTargetRect({160, 160, 10, 10}, this);
    menu.setMenuVisible(true, true);
}

bool ZTBookCopyOnlyTextView::canPerformAction(const std::string& action) {
    return action == "copy" || action == "select";
}
