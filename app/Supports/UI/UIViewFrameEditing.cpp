/*
 * Each getter reads one value from the view's frame. Each setter reads the whole frame, replaces
 * one value, and sets the full rectangle back with a single setFrame call, so the other values
 * stay as they were.
 */
#include "app/Supports/UI/UIViewFrameEditing.h"

#include <cmath>

namespace UIViewFrameEditing {

Float frameWidth(const ui::View& v) {
    return v.frame().width();
}
Float frameHeight(const ui::View& v) {
    return v.frame().height();
}
Float frameLeft(const ui::View& v) {
    return v.frame().x();
}
Float frameTop(const ui::View& v) {
    return v.frame().y();
}
Float frameRight(const ui::View& v) {
    return v.frame().x() + v.frame().width();
}
Float frameBottom(const ui::View& v) {
    return v.frame().y() + v.frame().height();
}

ui::Point frameCenter(const ui::View& v) {
    const ui::Rect f = v.frame();
    return {f.x() + f.width() / 2, f.y() + f.height() / 2};
}

void setFrameWidth(ui::View& v, Float width) {
    const ui::Rect f = v.frame();
    v.setFrame(ui::Rect(f.x(), f.y(), width, f.height()));
}

void setFrameHeight(ui::View& v, Float height) {
    const ui::Rect f = v.frame();
    v.setFrame(ui::Rect(f.x(), f.y(), f.width(), height));
}

void setFrameX(ui::View& v, Float x) {
    const ui::Rect f = v.frame();
    v.setFrame(ui::Rect(x, f.y(), f.width(), f.height()));
}

void setFrameY(ui::View& v, Float y) {
    const ui::Rect f = v.frame();
    v.setFrame(ui::Rect(f.x(), y, f.width(), f.height()));
}

void setFrameLeft(ui::View& v, Float left) {
    const ui::Rect f = v.frame();
    // The width is the old right edge minus the new left edge. A frame at x 10 with width 100 has
    // its right edge at 110, so left 30 gives width 80. A left edge past the right edge gives a
    // negative width, which is passed on as it is.
    v.setFrame(ui::Rect(left, f.y(), f.x() + f.width() - left, f.height()));
}

void setFrameTop(ui::View& v, Float top) {
    const ui::Rect f = v.frame();
    // The height is the old bottom edge minus the new top edge. A frame at y 20 with height 50 has
    // its bottom edge at 70, so top 40 gives height 30.
    v.setFrame(ui::Rect(f.x(), top, f.width(), f.y() + f.height() - top));
}

void setFrameBottom(ui::View& v, Float bottom) {
    const ui::Rect f = v.frame();
    // A bottom edge above the top edge gives a negative height.
    v.setFrame(ui::Rect(f.x(), f.y(), f.width(), bottom - f.y()));
}

ui::Rect intFrame(const ui::View& v) {
    const ui::Rect f = v.frame();
    // Each value is cut on its own. So x 1.5 with width 2.7 gives 1 and 2, which puts the right
    // edge at 3 instead of 4.2.
    return {std::trunc(f.x()), std::trunc(f.y()), std::trunc(f.width()), std::trunc(f.height())};
}

}  // namespace UIViewFrameEditing
