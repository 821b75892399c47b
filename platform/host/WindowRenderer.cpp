#include "platform/host/WindowRenderer.h"

#include "platform/graphics/Painter.h"

namespace host {

graphics::ImagePtr WindowRenderer::render(ui::Window& window, double scale) {
    window.layoutPass();
    const ui::Size size = window.bounds().size;
    graphics::Painter painter(size, scale);
    painter.setFillColor(ui::Color::black());
    painter.fillRect(ui::Rect({0, 0}, size));
    // The window is the root: its own position is the screen's origin.
    painter.save();
    painter.translate(-window.frame().x(), -window.frame().y());
    window.render(painter);
    painter.restore();
    return painter.makeImage();
}

}  // namespace host
