/*
 * The height is truncated before y is chosen. Any alignment other than top or bottom centres the
 * text.
 */
#include "app/Supports/UI/VerticallyAlignedLabel.h"

#include <cmath>

ui::Rect VerticallyAlignedLabel::textRectForBounds(const ui::Rect& bounds) const {
    const ui::Rect base = Label::textRectForBounds(bounds);
    const ui::Float h = std::trunc(base.height());
    ui::Float y;
    switch (verticalAlignment_) {
        case kTop:
            y = bounds.y();
            break;
        case kBottom:
            y = bounds.y() + bounds.height() - h;
            break;
        default:
            // Bounds at y 0 with height 40 and text 17.6 high give h 17 and y 11.5, which is
            // truncated to 11.
            y = bounds.y() + (bounds.height() - h) / 2;
            break;
    }
    return {std::trunc(base.x()), std::trunc(y), std::trunc(base.width()), h};
}
