/*
 * Draws a window's view tree into a reused cairo ARGB32 surface and returns it wrapped as an
 * image. Both render overloads run the window's layout pass first and then pass a pixel size,
 * scale and origin to draw(). draw() keeps the surface only when nothing else references it and
 * its size still matches. It paints any margin, then black under the screen, then the window with
 * its frame's corner moved to the screen's corner.
 */
#include "platform/host/WindowRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Painter.h"

namespace host {

WindowRenderer::~WindowRenderer() {
    if (surface_) cairo_surface_destroy(surface_);
}

graphics::ImagePtr WindowRenderer::render(ui::Window& window, double scale) {
    window.layoutPass();
    const ui::Size size = window.bounds().size;
    // `!(scale > 0)` also catches NaN, because every comparison with NaN is false, so zero,
    // negative and NaN scales all become 1.
    if (!(scale > 0)) scale = 1;
    // Rounds up so no partial pixel is cut off, with at least one pixel each way: 100.3 points at
    // scale 1.5 gives ceil(150.45) = 151, and a zero-width window gives 1.
    const int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    return draw(window, width, height, scale, {0, 0});
}

graphics::ImagePtr WindowRenderer::render(ui::Window& window, const ScreenFit& fit) {
    window.layoutPass();
    return draw(window, fit.pixelWidth(), fit.pixelHeight(), fit.scale(), fit.origin());
}

graphics::ImagePtr WindowRenderer::draw(ui::Window& window, int width, int height, double scale,
                                        ui::Point origin) {
    // An image handed out earlier and still held is never drawn over.
    if (surface_ && (cairo_surface_get_reference_count(surface_) > 1 ||
                     cairo_image_surface_get_width(surface_) != width ||
                     cairo_image_surface_get_height(surface_) != height)) {
        // cairo_surface_destroy only drops this renderer's reference; any other holder keeps the
        // surface alive.
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (!surface_) surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    const ui::Size size = window.bounds().size;
    {
        // The block ends the painter before the surface is flushed and wrapped.
        graphics::Painter painter(surface_, scale);
        // Points from here on, the screen's corner at the origin.
        painter.translate(origin.x / scale, origin.y / scale);
        const ui::Rect screen({0, 0}, size);
        const ui::Color around = window.background().color;
        // Example: a 320-point-wide screen at scale 2 in an 800-pixel image covers only 640
        // pixels, so there is a margin.
        const bool margin = origin.x > 0 || origin.y > 0 || size.width * scale < width ||
                            size.height * scale < height;
        if (margin) {
            painter.setFillColor(around.isClear() ? ui::Color::black() : around.withAlpha(1));
            // After the translate above, minus origin over scale is pixel 0 again, so this
            // rectangle covers the whole image.
            painter.fillRect(
                ui::Rect(-origin.x / scale, -origin.y / scale, width / scale, height / scale));
            // Keeps the window's drawing out of the margin.
            painter.clipToRect(screen);
        }
        painter.setFillColor(ui::Color::black());
        painter.fillRect(screen);
        // The window is the root: its own position is the screen's origin.
        painter.save();
        // Undoes the root window's own frame offset.
        painter.translate(-window.frame().x(), -window.frame().y());
        window.render(painter);
        painter.restore();
    }
    cairo_surface_flush(surface_);
    return graphics::Image::fromSurface(surface_, scale);
}

}  // namespace host
