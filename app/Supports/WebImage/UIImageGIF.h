#pragma once
// Animated GIF images as lists of frames, and the animated-image helpers
// that go with them.

#include <string>

#include "app/Supports/WebImage/WebImageTypes.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace UIImageGIF {

// Every frame of the data, in order, as still images (the delays stored in
// the file are not kept). Empty when no frame can be read.
RMImageArray gifImageArrayWithData(const foundation::Bytes& data);

// The bundle's "<name>@2x.gif" on a screen of scale 2 or more, else (or when
// that is missing) "<name>.gif", made into an image by animatedGIFWithData;
// without such a file, the bundle image of that name.
graphics::ImagePtr animatedGIFNamed(const std::string& name);

// A plain (still) image of the data.
graphics::ImagePtr animatedGIFWithData(const foundation::Bytes& data);

// The image itself when the size is its own or zero; otherwise every frame
// drawn to fill the size (scaled by the larger ratio and centred), as an
// animated image of the same duration.
graphics::ImagePtr animatedImageByScalingAndCroppingToSize(const graphics::ImagePtr& image,
                                                           graphics::Size size);

}  // namespace UIImageGIF
