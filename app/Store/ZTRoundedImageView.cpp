/*
 * Draws the image clipped to the rounded bounds, then strokes the border inset by half its width
 * so it stays inside: a width of 2 and a radius of 10 give a 1-point inset and a radius of 9.
 */
#include "app/Store/ZTRoundedImageView.h"

#include "platform/graphics/Painter.h"
#include "platform/graphics/Path.h"

void ZTRoundedImageView::draw(graphics::Painter& painter) {
    const ui::Rect b = bounds();
    painter.save();
    painter.clipToPath(graphics::Path::roundedRect(b, radius_));
    ui::ImageView::draw(painter);
    painter.restore();
    if (borderWidth_ > 0) {
        painter.save();
        painter.setStrokeColor(borderColor_);
        painter.setLineWidth(borderWidth_);
        const ui::Float inset = borderWidth_ / 2;
        painter.strokeRoundedRect(b.insetBy(inset, inset), radius_ - inset);
        painter.restore();
    }
}
