#include "platform/ui/StatusBarView.h"

#include <ctime>

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextRenderer.h"

namespace ui {

StatusBarView::StatusBarView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::black());
    setUserInteractionEnabled(false);
    setAutoresizingMask(FlexibleWidth);
}

void StatusBarView::draw(graphics::Painter& painter) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[8];
    std::strftime(text, sizeof text, "%H:%M", &local);
    graphics::TextStyle style;
    style.font = graphics::Font::boldSystemFont(13);
    style.alignment = graphics::TextAlignment::Center;
    style.maxLines = 1;
    graphics::TextRenderer::draw(painter, text, bounds().insetBy(0, 1), style, Color::white());
}

}  // namespace ui
