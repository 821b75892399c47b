#pragma once
// What a download tells its delegate, on the main thread.

#include <string>

#include "app/Supports/WebImage/WebImageTypes.h"

class RMWebImageDownloader;

class RMWebImageDownloaderDelegate {
  public:
    virtual ~RMWebImageDownloaderDelegate() = default;

    // The bytes are in; decoding starts.
    virtual void imageDownloaderDidFinish(RMWebImageDownloader& downloader) {}
    // The decoded image, or nothing when the bytes are not an image or the
    // reply's status was outside 2xx.
    virtual void imageDownloaderDidFinishWithImage(RMWebImageDownloader& downloader,
                                                   const graphics::ImagePtr& image) {}
    // The frames of an animated GIF (empty when none could be read).
    virtual void imageDownloaderDidFinishWithImageArray(RMWebImageDownloader& downloader,
                                                        const RMImageArray& frames) {}
    // Failed on the way: no connection, a broken one, a time-out, a reply
    // too long to keep; the message is for the log.
    virtual void imageDownloaderDidFailWithError(RMWebImageDownloader& downloader,
                                                 const std::string& error) {}
};
