#pragma once
// The geometry and colour types the view toolkit speaks in, under ui names.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

namespace ui {

using graphics::AffineTransform;
using graphics::Color;
using graphics::EdgeInsets;
using graphics::Float;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

// How a view's autoresizing mask lets it follow its superview's size.
enum AutoresizingMask : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

// Where a view's content (an image view's image) goes inside its bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// The rectangle that content of `content` size takes in `bounds` by `mode`.
Rect contentRect(ContentMode mode, const Rect& bounds, const Size& content);

}  // namespace ui
