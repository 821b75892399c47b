#pragma once
// What a background is painted with: a colour, or an image tiled from the
// view's origin (the platform's pattern colour).

#include "platform/graphics/Image.h"
#include "platform/ui/Types.h"

namespace ui {

struct Fill {
    Color color = Color::clear();
    graphics::ImagePtr pattern;

    Fill() = default;
    Fill(const Color& c) : color(c) {}  // NOLINT: a colour is a fill
    static Fill patternImage(graphics::ImagePtr image) {
        Fill f;
        f.pattern = std::move(image);
        return f;
    }
    bool isClear() const { return !pattern && color.isClear(); }
    bool operator==(const Fill& o) const { return color == o.color && pattern == o.pattern; }
};

}  // namespace ui
