/*
 * Checks data for the six-byte GIF89a mark, and decodes data to one still image, rebuilding a
 * multi-frame decode from its surface at the same scale.
 */
#include "app/Supports/WebImage/WebImageTypes.h"

#include <algorithm>

bool hasGifHeader(const foundation::Bytes& data) {
    return data.size() >= kGifHeader.size() &&
           std::equal(kGifHeader.begin(), kGifHeader.end(), data.begin());
}

graphics::ImagePtr stillImageWithData(const foundation::Bytes& data) {
    if (data.empty()) return nullptr;
    auto image = graphics::Image::decode(data.data(), data.size());
    if (!image || image->frameCount() < 2) return image;
    return graphics::Image::fromSurface(image->surface(), image->scale());
}
