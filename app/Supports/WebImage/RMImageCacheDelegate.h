#pragma once
// Answers of the image cache's asynchronous lookup, on the main thread.
// `userInfo` is whatever the asker gave with the lookup.

#include <any>
#include <string>

#include "app/Supports/WebImage/WebImageTypes.h"

class RMImageCache;

class RMImageCacheDelegate {
  public:
    virtual ~RMImageCacheDelegate() = default;

    virtual void imageCacheDidFindImage(RMImageCache& cache, const graphics::ImagePtr& image,
                                        const std::string& key, const std::any& userInfo) {}
    virtual void imageCacheDidFindImageArrays(RMImageCache& cache, const RMImageArray& frames,
                                              const std::string& key, const std::any& userInfo) {}
    virtual void imageCacheDidNotFindImageForKey(RMImageCache& cache, const std::string& key,
                                                 const std::any& userInfo) {}
};
