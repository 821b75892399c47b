#pragma once
// Small helpers for the graphics tests: making images of known pixels and
// reading pixels back.

#include <functional>

#include "platform/graphics/Image.h"
#include "platform/graphics/Painter.h"

namespace graphicstest {

// An image whose pixel (x, y) has the colour the function gives.
inline graphics::ImagePtr imageOf(int w, int h, const std::function<graphics::Color(int, int)>& f,
                                  double scale = 1) {
    graphics::Painter p(graphics::Size{w / scale, h / scale}, scale);
    p.scale(1 / scale, 1 / scale);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.setFillColor(f(x, y));
            p.fillRect({double(x), double(y), 1, 1});
        }
    }
    return p.makeImage();
}

inline bool near(const graphics::Color& a, const graphics::Color& b, double tolerance = 0.02) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Pixels of the rectangle (pixel coordinates) darker than mid-grey and opaque.
inline int inkIn(const graphics::Image& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            graphics::Color c = image.colorAt(x, y);
            if (c.a > 0.5 && (c.r + c.g + c.b) / 3 < 0.5) ++n;
        }
    }
    return n;
}

}  // namespace graphicstest
