/*
 * Lays out a multi-line text label. textRectForBounds takes the text size from the base label and
 * moves it to the top, middle or bottom of the bounds. The edit menu only appears once the view
 * becomes first responder, which needs non-empty text.
 */
#include "app/Reader/ZTBookTextView.h"

#include "platform/ui/MenuController.h"

ZTBookTextView::ZTBookTextView() : Label(ui::Rect{5, 20, 758, 984}) {
    setLineBreakMode(ui::LineBreakMode::CharacterWrap);
    setNumberOfLines(0);
}

// The copy carries the text, appearance and alignment, but it keeps the constructor's default
// frame instead of this view's frame.
std::shared_ptr<ZTBookTextView> ZTBookTextView::clone() const {
    auto copy = std::make_shared<ZTBookTextView>();
    copy->setTextColor(textColor());
    copy->setBackground(background());
    copy->setVerticalAlignment(verticalAlignment_);
    copy->setLineBreakMode(lineBreakMode());
    copy->setFont(font());
    copy->setNumberOfLines(numberOfLines());
    copy->setUserInteractionEnabled(isUserInteractionEnabled());
    copy->setText(text());
    return copy;
}

// Only the size comes from the base label; the position is set here. Example: with bounds height
// 984, middle alignment and text 100 high, the text starts 442 below bounds.y().
ui::Rect ZTBookTextView::textRectForBounds(const ui::Rect& bounds) const {
    const ui::Size size = Label::textRectForBounds(bounds).size;
    switch (verticalAlignment_) {
        case kTop:
            return {bounds.x(), bounds.y(), size.width, size.height};
        case kMiddle:
            return {bounds.x(), bounds.y() + (bounds.height() - size.height) / 2, size.width,
                    size.height};
        case kBottom:
            return {bounds.x(), bounds.y() + bounds.height() - size.height, size.width,
                    size.height};
        default:
            return bounds;
    }
}

bool ZTBookTextView::canPerformAction(const std::string& action) {
    return action == "copy" || action == "select";
}

void ZTBookTextView::showMenuAtPoint(const ui::Point& /*point*/) {
    // With empty text, canBecomeFirstResponder refuses, so no menu is shown.
    if (!becomeFirstResponder()) return;
    setNeedsDisplay();
    auto& menu = ui::MenuController::shared();
    menu.setTargetRect({100, 100, 100, 100}, this);
    menu.setMenuVisible(true, true);
}

void ZTBookTextView::hideMenu() {
    if (!isFirstResponder()) return;
    ui::MenuController::shared().setMenuVisible(false, true);
    resignFirstResponder();
}
