#pragma once
// One image download over the HTTP client. The body of a 2xx reply is the
// image data; one that begins with "GIF89a" becomes a list of frames. A reply
// with any other status finishes without an image. Decoding runs on a
// background thread of its own; the delegate hears everything on the main
// thread. Each download posts a start and a stop notification, which the
// network activity indicator counts.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Supports/WebImage/RMWebImageDownloaderDelegate.h"
#include "app/Supports/WebImage/WebImageTypes.h"
#include "platform/foundation/Value.h"

namespace net {
class HttpRequest;
}

class RMWebImageDownloader : public std::enable_shared_from_this<RMWebImageDownloader> {
    struct Token {};

  public:
    static constexpr double kTimeOutSeconds = 15.0;
    // An image longer than this (after decoding the transfer) is no image:
    // the download fails and nothing of it is kept.
    static constexpr std::uint64_t kMaxImageBytes = 16ull << 20;
    // However steadily a slow server trickles, a download ends by then.
    static constexpr double kDeadlineSeconds = 5 * 60;

    // Makes the downloader and starts it on the main thread (waiting for
    // that). The delegate is not kept alive by the download.
    static std::shared_ptr<RMWebImageDownloader> downloaderWithURL(
        std::string url, std::weak_ptr<RMWebImageDownloaderDelegate> delegate,
        std::any userInfo = {});
    // Downloads run on the HTTP client's shared queue, which sets the limit.
    static void setMaxConcurrentDownloads(int max) {}

    explicit RMWebImageDownloader(Token) {}
    ~RMWebImageDownloader();
    RMWebImageDownloader(const RMWebImageDownloader&) = delete;
    RMWebImageDownloader& operator=(const RMWebImageDownloader&) = delete;

    const std::string& url() const { return url_; }
    const std::any& userInfo() const { return userInfo_; }
    const foundation::Bytes& imageData() const { return imageData_; }
    bool isGif() const { return isGif_; }
    // A connection is running.
    bool isLoading() const { return connection_ != nullptr; }

    // Main thread. Only http and https addresses are fetched; for any other
    // the delegate hears of the failure on the next turn of the run loop.
    void start();
    // Ends a running connection without telling the delegate.
    void cancel();

    void connectionDidReceiveData(const foundation::Bytes& data);
    void connectionDidFinishLoading();
    // A reply outside 2xx, whatever its body.
    void connectionDidFinishWithStatus(int status);
    void connectionDidFailWithError(const std::string& error);

  private:
    static void registerActivityIndicator();
    void createUIImageInBk();
    void notifyDelegateForImage(const graphics::ImagePtr& image);
    void notifyDelegateForImageArray(const RMImageArray& frames);
    std::shared_ptr<RMWebImageDownloaderDelegate> lockedDelegate() const;

    std::string url_;
    std::weak_ptr<RMWebImageDownloaderDelegate> delegate_;
    std::any userInfo_;
    std::shared_ptr<net::HttpRequest> connection_;
    foundation::Bytes imageData_;
    bool bCompare_ = false;
    bool isGif_ = false;
};
