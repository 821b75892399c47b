/*
 * Computes a frame from neighbour views, one axis at a time, and gives a view's size in pixels.
 * rectRelativeToLeftView starts from the view's current frame and lets place adjust x and width,
 * then y and height. place reads each neighbour's edge through leadingEdge or trailingEdge. Both
 * of these use bounds for the superview and frame for any other view.
 */
#include "app/Supports/UI/UIViewLayoutHelpers.h"

#include "platform/ui/Screen.h"

namespace UIViewCKRelativeLayout {

namespace {

// The edge a neighbour offers: inner for the superview, outer for a sibling.
ui::Float leadingEdge(const ui::View& view, const ui::View& n, bool horizontal) {
    // The view's frame is in the superview's coordinates, so the superview's inner leading edge is
    // 0.
    if (&n == view.superview()) return 0;
    const ui::Rect f = n.frame();
    return horizontal ? f.x() + f.width() : f.y() + f.height();
}

ui::Float trailingEdge(const ui::View& view, const ui::View& n, bool horizontal) {
    if (&n == view.superview()) return horizontal ? n.bounds().width() : n.bounds().height();
    const ui::Rect f = n.frame();
    return horizontal ? f.x() : f.y();
}

// One axis: start and length from the neighbours on each side.
void place(const ui::View& view, const ui::View* before, ui::Float beforePad, const ui::View* after,
           ui::Float afterPad, bool horizontal, ui::Float& start, ui::Float& length) {
    // With neighbours on both sides, the length is whatever fits between them. Take a left sibling
    // ending at 50 with padding 10, and the superview on the right, 320 wide, with padding 20. The
    // start is 60 and the length is 240.
    if (before && after) {
        start = leadingEdge(view, *before, horizontal) + beforePad;
        length = trailingEdge(view, *after, horizontal) - afterPad - start;
    } else if (before) {
        start = leadingEdge(view, *before, horizontal) + beforePad;
    } else if (after) {
        // With only a trailing neighbour, the current length is kept. The start moves so that the
        // far edge sits at that neighbour's edge minus the padding.
        start = trailingEdge(view, *after, horizontal) - afterPad - length;
    }
}

}  // namespace

ui::Rect rectRelativeToLeftView(const ui::View& view, const ui::View* left, ui::Float leftPadding,
                                const ui::View* right, ui::Float rightPadding, const ui::View* top,
                                ui::Float topPadding, const ui::View* bottom,
                                ui::Float bottomPadding) {
    const ui::Rect f = view.frame();
    ui::Float x = f.x(), w = f.width(), y = f.y(), h = f.height();
    place(view, left, leftPadding, right, rightPadding, true, x, w);
    place(view, top, topPadding, bottom, bottomPadding, false, y, h);
    return {x, y, w, h};
}

}  // namespace UIViewCKRelativeLayout

namespace UIViewRealSize {

ui::Size realSize(const ui::View& view) {
    // A 100 by 40 frame at scale 2 gives 200 by 80.
    const double scale = ui::Screen::main().scale();
    const ui::Size s = view.frame().size;
    return {s.width * scale, s.height * scale};
}

}  // namespace UIViewRealSize
