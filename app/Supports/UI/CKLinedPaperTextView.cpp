/*
 * Rules a text view: ruledLines spaces the lines by the measured height of one sample line, and
 * draw strokes them over the base drawing.
 */
#include "app/Supports/UI/CKLinedPaperTextView.h"

#include <cmath>

#include "platform/graphics/Painter.h"

std::vector<ui::Float> CKLinedPaperTextView::ruledLines() const {
    const ui::Size content = contentSize();
    const auto pitch = std::trunc(
        graphics::TextRenderer::measure("ABCD样本", textStyle(), content.width, content.height)
            .size.height);
    const auto height = std::max(std::trunc(content.height), std::trunc(frame().height()));
    std::vector<ui::Float> out;
    if (pitch <= 0) return out;
    // Example: pitch 20 and height 100 give lines at 26, 46, 66, 86 and 106; the pitch check above
    // keeps a zero pitch from looping forever.
    for (ui::Float y = pitch + 6; y < height + pitch + 6; y += pitch) out.push_back(y);
    return out;
}

void CKLinedPaperTextView::draw(graphics::Painter& painter) {
    TextView::draw(painter);
    const ui::Rect b = bounds();
    painter.save();
    cairo_set_antialias(painter.context(), CAIRO_ANTIALIAS_NONE);
    painter.setStrokeColor(ui::Color::fromRGB255(206, 228, 246));
    painter.setLineWidth(1);
    for (ui::Float y : ruledLines()) painter.strokeLine({5, y}, {b.width() - 10, y});
    painter.restore();
}
