#pragma once
// What a requester of the image manager hears, on the main thread.

#include "app/Supports/WebImage/WebImageTypes.h"

class RMWebImageManager;

class RMWebImageManagerDelegate {
  public:
    virtual ~RMWebImageManagerDelegate() = default;

    virtual void webImageManagerDidFinishWithImage(RMWebImageManager& manager,
                                                   const graphics::ImagePtr& image) {}
    // A requester that takes no frame lists gets their first frame as a
    // still image.
    virtual void webImageManagerDidFinishWithImageArrays(RMWebImageManager& manager,
                                                         const RMImageArray& frames) {
        if (!frames.empty()) webImageManagerDidFinishWithImage(manager, frames.front());
    }
};
