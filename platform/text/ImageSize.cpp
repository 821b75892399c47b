/*
 * Reads an image's width and height through the stb_image header probe, from a path or from bytes
 * in memory, and turns unreadable input or a non-positive side into nothing. It also scales a size
 * down so that it fits inside a bounding box. The sizing function does not depend on the probe
 * functions.
 */
#include "platform/text/ImageSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Header probing only; private to this file so it cannot clash with another
// copy of the decoder elsewhere in the program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WRITE
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace text {

std::optional<graphics::Size> imageSizeOfFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels) || w <= 0 || h <= 0) return std::nullopt;
    return graphics::Size{static_cast<double>(w), static_cast<double>(h)};
}

std::optional<graphics::Size> imageSizeOfData(const foundation::Bytes& data) {
    int w = 0, h = 0, channels = 0;
    // The memory probe takes an int length, so an empty buffer or one longer than INT32_MAX gives
    // nothing instead of a truncated length.
    if (data.empty() || data.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    if (!stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &channels) ||
        w <= 0 || h <= 0) {
        return std::nullopt;
    }
    return graphics::Size{static_cast<double>(w), static_cast<double>(h)};
}

graphics::Size fitImageSize(graphics::Size size, graphics::Size maximum) {
    // A size with a non-positive side comes back unchanged, which also keeps the divisions below
    // from dividing by zero.
    if (size.width <= 0 || size.height <= 0) return size;
    double scale = 1.0;
    if (maximum.width > 0) scale = std::min(scale, maximum.width / size.width);
    if (maximum.height > 0) scale = std::min(scale, maximum.height / size.height);
    // Example: 2000×1000 into 800×0 gives scale 0.4, so the result is 800×400; into 3000×3000 the
    // scale stays 1 and the size is returned as is.
    if (scale >= 1.0) return size;
    return {std::round(size.width * scale), std::round(size.height * scale)};
}

}  // namespace text
