/*
 * Makes new images with the painter, each keeping the source's scale. One is an aspect-fill resize
 * that covers a target size and crops the overflow. The other is a tint that paints a colour
 * through the image, then multiplies the image over it.
 */
#include "app/Supports/UI/UIImageEffects.h"

#include <algorithm>

#include "platform/graphics/Painter.h"

namespace UIImageAspectFill {

graphics::ImagePtr imageByScalingAndCroppingForSize(const graphics::ImagePtr& image,
                                                    graphics::Size size) {
    if (!image) return nullptr;
    const graphics::Size own = image->size();
    if (own == size) return image;
    // An empty source or target size yields null before any division by it.
    if (own.isEmpty() || size.isEmpty()) return nullptr;
    // The larger ratio makes the image cover the whole target. Scaling 100 × 50 into 40 × 40 gives
    // factors 0.4 and 0.8, so 0.8 wins. The scaled 80 × 40 is drawn at x −20, with 20 points cut
    // off on each side.
    const double factor = std::max(size.width / own.width, size.height / own.height);
    const graphics::Size scaled{own.width * factor, own.height * factor};
    graphics::Painter painter(size, image->scale());
    painter.drawImage(
        *image, graphics::Rect((size.width - scaled.width) / 2, (size.height - scaled.height) / 2,
                               scaled.width, scaled.height));
    return painter.makeImage();
}

}  // namespace UIImageAspectFill

namespace UIImageTinting {

graphics::ImagePtr tintedImageWithColor(const graphics::ImagePtr& image,
                                        const graphics::Color& color) {
    if (!image) return nullptr;
    const graphics::Size size = image->size();
    graphics::Painter painter(size, image->scale());
    cairo_t* cr = painter.context();
    const double s = 1.0 / image->scale();
    // The shape: the colour wherever the image has ink.
    cairo_save(cr);
    // Scaling by s makes each surface unit cover 1/scale points, for example half a point at scale
    // 2.
    cairo_scale(cr, s, s);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_mask_surface(cr, image->surface(), 0, 0);
    cairo_restore(cr);
    // Then the image multiplied over it, kept to the same shape.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    painter.drawImage(*image, graphics::Rect({0, 0}, size));
    cairo_restore(cr);
    return painter.makeImage();
}

}  // namespace UIImageTinting
