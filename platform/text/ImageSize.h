#pragma once
// Image sizes for attachments: read from the image header only (no decoding),
// and fitted into the largest box a page allows.

#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

namespace text {

std::optional<graphics::Size> imageSizeOfFile(const std::string& path);
std::optional<graphics::Size> imageSizeOfData(const foundation::Bytes& data);

// Scales down, keeping the aspect ratio, to fit inside `maximum`; each side is
// rounded to the nearest whole point. Never scales up. A maximum with a zero
// side does not limit.
graphics::Size fitImageSize(graphics::Size size, graphics::Size maximum);

}  // namespace text
