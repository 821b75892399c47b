/*
 * Draws one grey dashed line: along the top when the bounds are wider than high, otherwise down
 * the left side, so square bounds get a vertical line.
 */
#include "app/Store/ZTDashLine.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/Painter.h"

void ZTDashLine::draw(graphics::Painter& painter) {
    const ui::Rect r = bounds();
    // save and restore keep the stroke colour, width and dash from affecting later drawing.
    painter.save();
    painter.setStrokeColor(RGBColor(187, 187, 187));
    painter.setLineWidth(1);
    painter.setLineDash({2, 2}, 0);
    const ui::Point end = r.width() > r.height() ? ui::Point{r.x() + r.width(), r.y()}
                                                 : ui::Point{r.x(), r.y() + r.height()};
    painter.strokeLine(r.origin, end);
    painter.restore();
}
