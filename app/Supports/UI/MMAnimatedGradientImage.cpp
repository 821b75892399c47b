/*
 * Gives the image view its own GradientSweep, which reads the view's width and asks for a redraw
 * after each step; draw paints the image first, then the band clipped to the bounds so it stays
 * inside the view.
 */
#include "app/Supports/UI/MMAnimatedGradientImage.h"

MMAnimatedGradientImage::MMAnimatedGradientImage(const ui::Rect& frame)
    : ImageView(frame), sweep_([this] { return bounds().width(); }, [this] { setNeedsDisplay(); }) {
    myInit();
}

MMAnimatedGradientImage::MMAnimatedGradientImage(ui::ImagePtr image)
    : ImageView(std::move(image)),
      sweep_([this] { return bounds().width(); }, [this] { setNeedsDisplay(); }) {
    myInit();
}

MMAnimatedGradientImage::MMAnimatedGradientImage(ui::ImagePtr image, ui::ImagePtr highlighted)
    : MMAnimatedGradientImage(std::move(image)) {
    setHighlightedImage(std::move(highlighted));
}

void MMAnimatedGradientImage::draw(graphics::Painter& painter) {
    ImageView::draw(painter);
    painter.save();
    painter.clipToRect(bounds());
    sweep_.draw(painter, bounds());
    painter.restore();
}
