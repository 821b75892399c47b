#pragma once
// The process-wide dispatcher of remote images: the cache first, then one
// shared download per address, then every requester that waited for it.
// Main thread only.
//
// A download that fails on the way (no connection, a broken one, a time-out,
// a reply too long to keep) is forgotten: its requesters keep their
// placeholders, nothing is cached, and the next request for the address
// downloads again (the network may be back). A reply that brings no image,
// whether its status is outside 2xx or its bytes decode to nothing, marks
// its address failed: later requests for it start no download unless they
// ask to retry failed addresses; a retry that brings an image clears the
// mark. Withdrawing a requester also withdraws its cache lookups still under
// way, so a reused view never receives the image of an address it no longer
// shows.

#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Supports/WebImage/RMImageCache.h"
#include "app/Supports/WebImage/RMImageCacheDelegate.h"
#include "app/Supports/WebImage/RMWebImageDownloader.h"
#include "app/Supports/WebImage/RMWebImageDownloaderDelegate.h"
#include "app/Supports/WebImage/RMWebImageManagerDelegate.h"

class RMWebImageManager : public RMWebImageDownloaderDelegate,
                          public RMImageCacheDelegate,
                          public std::enable_shared_from_this<RMWebImageManager> {
    struct Token {};

  public:
    static std::shared_ptr<RMWebImageManager> sharedManager();
    // Without a cache, the shared one, made by the first request.
    static std::shared_ptr<RMWebImageManager> create(std::shared_ptr<RMImageCache> cache = nullptr);

    RMWebImageManager(Token, std::shared_ptr<RMImageCache> cache) : cache_(std::move(cache)) {}

    // The requester is kept until it has its answer or is withdrawn. A
    // failed address is not asked for again (and the requester hears
    // nothing) unless `retryFailed`.
    void downloadWithURL(const std::string& url,
                         const std::shared_ptr<RMWebImageManagerDelegate>& delegate,
                         bool retryFailed = false);
    void cancelForDelegate(const RMWebImageManagerDelegate* delegate);
    // Synchronous: memory, then the disk file as a still image.
    graphics::ImagePtr imageWithURL(const std::string& url);

    const std::shared_ptr<RMImageCache>& imageCache();
    // Requesters waiting for downloads, and downloads running or decoding.
    std::size_t waitingCount() const { return delegates_.size(); }
    std::size_t downloadCount() const { return downloaderForURL_.size(); }
    // Addresses whose reply brought no image.
    const std::vector<std::string>& failedURLs() const { return failedURLs_; }

    void imageCacheDidFindImage(RMImageCache& cache, const graphics::ImagePtr& image,
                                const std::string& key, const std::any& userInfo) override;
    void imageCacheDidFindImageArrays(RMImageCache& cache, const RMImageArray& frames,
                                      const std::string& key, const std::any& userInfo) override;
    void imageCacheDidNotFindImageForKey(RMImageCache& cache, const std::string& key,
                                         const std::any& userInfo) override;

    void imageDownloaderDidFinishWithImage(RMWebImageDownloader& downloader,
                                           const graphics::ImagePtr& image) override;
    void imageDownloaderDidFinishWithImageArray(RMWebImageDownloader& downloader,
                                                const RMImageArray& frames) override;
    void imageDownloaderDidFailWithError(RMWebImageDownloader& downloader,
                                         const std::string& error) override;

  private:
    // One cache lookup for one requester; it travels as the lookup's user
    // information.
    struct Lookup {
        std::shared_ptr<RMWebImageManagerDelegate> delegate;
        std::string url;
        bool withdrawn = false;
    };
    using Requesters = std::vector<std::shared_ptr<RMWebImageManagerDelegate>>;

    // The lookup, or nothing when its requester was withdrawn meanwhile.
    static std::shared_ptr<Lookup> activeLookup(const std::any& userInfo);
    // Removes the download's requesters (the last to ask first) and the
    // download itself.
    Requesters takeRequesters(RMWebImageDownloader& downloader);
    void forgetDownloader(const RMWebImageDownloader& downloader);
    bool isFailed(const std::string& url) const;
    void markFailed(const std::string& url, bool failed);

    std::shared_ptr<RMImageCache> cache_;
    // Parallel: requester i waits for downloader i.
    std::vector<std::shared_ptr<RMWebImageManagerDelegate>> delegates_;
    std::vector<std::shared_ptr<RMWebImageDownloader>> downloaders_;
    std::unordered_map<std::string, std::shared_ptr<RMWebImageDownloader>> downloaderForURL_;
    std::vector<std::weak_ptr<Lookup>> lookups_;
    std::vector<std::string> failedURLs_;
};
