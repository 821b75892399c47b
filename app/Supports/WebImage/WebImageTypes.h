#pragma once
// What the remote-image loader hands around: one still image, or the frames
// of an animated GIF in order.

#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"

using RMImageArray = std::vector<graphics::ImagePtr>;

// Posted with the image view as object.
inline constexpr const char* kImageViewImageWillDownload = "ImageViewImageWillDownload";
inline constexpr const char* kImageViewImageDidDownload = "ImageViewImageDidDownload";
// Posted without object; the network activity indicator counts them.
inline constexpr const char* kRMWebImageDownloadStartNotification =
    "RMWebImageDownloadStartNotification";
inline constexpr const char* kRMWebImageDownloadStopNotification =
    "RMWebImageDownloadStopNotification";

// The six ASCII bytes that mark data as an animated GIF. The older "GIF87a"
// has no animation and is treated as a still image.
inline constexpr std::string_view kGifHeader = "GIF89a";

bool hasGifHeader(const foundation::Bytes& data);

// The data decoded as one still image: the first frame of a multi-frame
// file. Nothing when the data is not an image or is over the decoder's
// size limits.
graphics::ImagePtr stillImageWithData(const foundation::Bytes& data);
