#pragma once
// Image operations of two small categories: aspect-fill scaling and tinting.

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace UIImageAspectFill {

// The image scaled by the larger of the two size ratios and centred in a new
// image of `size`; the image itself when the sizes are equal.
graphics::ImagePtr imageByScalingAndCroppingForSize(const graphics::ImagePtr& image,
                                                    graphics::Size size);

}  // namespace UIImageAspectFill

namespace UIImageTinting {

// A new image of the same size: the image's shape filled with the colour,
// then the image drawn over it with multiply blending.
graphics::ImagePtr tintedImageWithColor(const graphics::ImagePtr& image,
                                        const graphics::Color& color);

}  // namespace UIImageTinting
