/*
 * Draws a label's text over a soft shadow made of many faint, offset copies of the text. Then it
 * draws the text itself on top in the label's text colour.
 */
#include "app/Supports/UI/UILabelWithSoftShadow.h"

#include <cmath>

#include "platform/graphics/Painter.h"

void UILabelWithSoftShadow::draw(graphics::Painter& painter) {
    if (text().empty()) return;
    const ui::Color color =
        customized ? ui::Color::rgba(r, g, b, a) : ui::Color::black().withAlpha(0.8);
    const ui::Size offset = customized ? ui::Size{ox, oy} : ui::Size{2, 2};
    const double blur = customized ? radius : 5;
    const ui::Rect bounds = this->bounds();
    const ui::Rect textRect = textRectForBounds(bounds);
    const ui::Rect area(bounds.x(), textRect.y(), bounds.width(), textRect.height() + 0.5);
    // The blur is drawn as copies of the text spread over the blur radius,
    // each faint, so that together they fade out towards the edge.
    const int steps = blur >= 1 ? 2 : 0;
    const int copies = (2 * steps + 1) * (2 * steps + 1);
    // Each copy's alpha is the shadow alpha spread over the copies, times 2.5. The default 0.8
    // gives 0.8 / 25 × 2.5 = 0.08 per copy.
    const ui::Color faint = color.withAlpha(color.a / copies * 2.5);
    painter.save();
    for (int i = -steps; i <= steps; ++i) {
        for (int j = -steps; j <= steps; ++j) {
            // Copies sit on a 5 × 5 grid from −blur/2 to +blur/2 around the offset. Blur 5 puts
            // them 1.25 apart, so x runs from −0.5 to 4.5. A blur under 1 draws one copy at the
            // offset in full colour.
            const ui::Float dx = offset.width + (steps ? i * blur / (2 * steps) : 0);
            const ui::Float dy = offset.height + (steps ? j * blur / (2 * steps) : 0);
            graphics::TextRenderer::draw(painter, text(), area.offsetBy(dx, dy), textStyle(),
                                         steps ? faint : color);
        }
    }
    painter.restore();
    graphics::TextRenderer::draw(painter, text(), area, textStyle(), textColor());
}
