/*
 * Places content of a given size inside bounds for each content mode: stretching, aspect scaling
 * or pinning to an edge, corner or the centre.
 */
#include "platform/ui/Types.h"

#include <algorithm>

namespace ui {

Rect contentRect(ContentMode mode, const Rect& b, const Size& c) {
    const Float left = b.x(), top = b.y();
    // The far edges line up the content's right or bottom with the bounds; content larger than the
    // bounds gets offsets that go negative.
    const Float right = b.x() + b.width() - c.width, bottom = b.y() + b.height() - c.height;
    const Float midX = b.x() + (b.width() - c.width) / 2,
                midY = b.y() + (b.height() - c.height) / 2;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // Zero or negative content size can't be scaled, so the bounds are returned.
            if (c.width <= 0 || c.height <= 0) return b;
            const Float sx = b.width() / c.width, sy = b.height() / c.height;
            const Float s =
                mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            // Bounds 200×100 with content 50×50 give scales 4 and 2: fit uses 2, a 100×100 rect at
            // x + 50; fill uses 4, a 200×200 rect at y − 50.
            const Size size{c.width * s, c.height * s};
            return {b.x() + (b.width() - size.width) / 2, b.y() + (b.height() - size.height) / 2,
                    size.width, size.height};
        }
        case ContentMode::Center:
            return {midX, midY, c.width, c.height};
        case ContentMode::Top:
            return {midX, top, c.width, c.height};
        case ContentMode::Bottom:
            return {midX, bottom, c.width, c.height};
        case ContentMode::Left:
            return {left, midY, c.width, c.height};
        case ContentMode::Right:
            return {right, midY, c.width, c.height};
        case ContentMode::TopLeft:
            return {left, top, c.width, c.height};
        case ContentMode::TopRight:
            return {right, top, c.width, c.height};
        case ContentMode::BottomLeft:
            return {left, bottom, c.width, c.height};
        case ContentMode::BottomRight:
            return {right, bottom, c.width, c.height};
    }
    // Reached only by a value outside the enumerators.
    return b;
}

}  // namespace ui
