#pragma once
// Frames placed between neighbour views, and a view's size in pixels.

#include "platform/ui/View.h"

namespace UIViewCKRelativeLayout {

// A frame for `view` between optional neighbours with paddings. A neighbour
// that is the view's superview counts by its inner edge (0, or its width or
// height), any other view by its outer edge. A side without neighbours
// keeps the view's own origin or size.
ui::Rect rectRelativeToLeftView(const ui::View& view, const ui::View* left, ui::Float leftPadding,
                                const ui::View* right, ui::Float rightPadding, const ui::View* top,
                                ui::Float topPadding, const ui::View* bottom,
                                ui::Float bottomPadding);

}  // namespace UIViewCKRelativeLayout

namespace UIViewRealSize {

// The frame's size times the main screen's scale.
ui::Size realSize(const ui::View& view);

}  // namespace UIViewRealSize
