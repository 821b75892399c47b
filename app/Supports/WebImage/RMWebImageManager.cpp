/*
 * Serves image requests in three stages. downloadWithURL wraps the requester in a Lookup and asks
 * the cache asynchronously. The cache callbacks either answer the requester at once or, on a miss,
 * attach it to the download for that address, starting one only when downloaderForURL_ has none.
 * delegates_ and downloaders_ pair each waiting requester with its download; takeRequesters
 * removes every pair of a finished download, and forgetDownloader removes its address entry.
 * Lookups are tracked weakly, so cancelForDelegate can mark those still in the cache as withdrawn
 * and activeLookup then drops their answers.
 */
#include "app/Supports/WebImage/RMWebImageManager.h"

#include <algorithm>

#include "platform/foundation/RunLoop.h"
#include "platform/net/UrlEncoding.h"

std::shared_ptr<RMWebImageManager> RMWebImageManager::sharedManager() {
    // Made on the first call, with a default (null) cache; later calls return the same instance.
    static const auto instance = create();
    return instance;
}

std::shared_ptr<RMWebImageManager> RMWebImageManager::create(std::shared_ptr<RMImageCache> cache) {
    return std::make_shared<RMWebImageManager>(Token{}, std::move(cache));
}

const std::shared_ptr<RMImageCache>& RMWebImageManager::imageCache() {
    // The shared cache is fetched only when first needed, then kept.
    if (!cache_) cache_ = RMImageCache::sharedImageCache();
    return cache_;
}

void RMWebImageManager::downloadWithURL(const std::string& url,
                                        const std::shared_ptr<RMWebImageManagerDelegate>& delegate,
                                        bool retryFailed) {
    ZT_ASSERT_MAIN_THREAD();
    // An empty address or a missing requester is ignored, and nobody is told.
    if (url.empty() || !delegate) return;
    if (!retryFailed && isFailed(url)) return;
    // Only the cache's user information keeps a Lookup alive, so one that has expired has had its
    // answer; pruning stops the list from growing.
    std::erase_if(lookups_, [](const auto& lookup) { return lookup.expired(); });
    auto lookup = std::make_shared<Lookup>(Lookup{delegate, url});
    lookups_.push_back(lookup);
    auto cache = imageCache();
    // The lookup travels as std::any holding a shared_ptr<Lookup>, which activeLookup casts back.
    cache->queryDiskCacheForKey(url, shared_from_this(), lookup);
}

void RMWebImageManager::cancelForDelegate(const RMWebImageManagerDelegate* delegate) {
    ZT_ASSERT_MAIN_THREAD();
    for (const auto& weak : lookups_) {
        if (auto lookup = weak.lock(); lookup && lookup->delegate.get() == delegate) {
            // Lookups still in the cache are marked, so their answers are dropped when they
            // arrive.
            lookup->withdrawn = true;
        }
    }
    auto it = std::find_if(delegates_.begin(), delegates_.end(),
                           [&](const auto& d) { return d.get() == delegate; });
    if (it == delegates_.end()) return;
    const auto index = static_cast<std::size_t>(it - delegates_.begin());
    // A copy is taken before erasing, so the downloader outlives its removal from the vectors.
    auto downloader = downloaders_[index];
    delegates_.erase(it);
    downloaders_.erase(downloaders_.begin() + static_cast<std::ptrdiff_t>(index));
    // Another requester still waits on this download, so it keeps running: with downloaders_ as
    // [D, D], withdrawing one view leaves [D] and D is not cancelled.
    if (std::find(downloaders_.begin(), downloaders_.end(), downloader) != downloaders_.end()) {
        return;
    }
    // cancel() is silent, so the manager hears nothing more from this download; forgetting it lets
    // the next request for the address start a new one.
    downloader->cancel();
    forgetDownloader(*downloader);
}

graphics::ImagePtr RMWebImageManager::imageWithURL(const std::string& url) {
    return imageCache()->imageFromKey(url);
}

std::shared_ptr<RMWebImageManager::Lookup> RMWebImageManager::activeLookup(
    const std::any& userInfo) {
    // The pointer form of any_cast returns null for a value of another type instead of throwing.
    const auto* lookup = std::any_cast<std::shared_ptr<Lookup>>(&userInfo);
    if (!lookup || !*lookup || (*lookup)->withdrawn) return nullptr;
    return *lookup;
}

void RMWebImageManager::imageCacheDidFindImage(RMImageCache&, const graphics::ImagePtr& image,
                                               const std::string&, const std::any& userInfo) {
    if (auto lookup = activeLookup(userInfo)) {
        // Marked as spent, so a lookup answers its requester at most once.
        lookup->withdrawn = true;
        lookup->delegate->webImageManagerDidFinishWithImage(*this, image);
    }
}

void RMWebImageManager::imageCacheDidFindImageArrays(RMImageCache&, const RMImageArray& frames,
                                                     const std::string&, const std::any& userInfo) {
    if (auto lookup = activeLookup(userInfo)) {
        lookup->withdrawn = true;
        lookup->delegate->webImageManagerDidFinishWithImageArrays(*this, frames);
    }
}

void RMWebImageManager::imageCacheDidNotFindImageForKey(RMImageCache&, const std::string&,
                                                        const std::any& userInfo) {
    auto lookup = activeLookup(userInfo);
    if (!lookup) return;
    lookup->withdrawn = true;
    // An address that is not http or https starts no download, and the requester keeps its
    // placeholder.
    if (!net::isHttpUrl(lookup->url)) return;
    std::shared_ptr<RMWebImageDownloader> downloader;
    if (auto it = downloaderForURL_.find(lookup->url); it != downloaderForURL_.end()) {
        // A second requester for an address joins the download already running.
        downloader = it->second;
    } else {
        // The manager is passed weakly, so a running download never keeps it alive.
        downloader = RMWebImageDownloader::downloaderWithURL(lookup->url, weak_from_this());
        downloaderForURL_[lookup->url] = downloader;
    }
    // The two vectors grow together, which keeps index i of one paired with index i of the other.
    delegates_.push_back(lookup->delegate);
    downloaders_.push_back(downloader);
}

RMWebImageManager::Requesters RMWebImageManager::takeRequesters(RMWebImageDownloader& downloader) {
    Requesters requesters;
    // Walking backwards keeps erasing at i from shifting entries not yet visited. Example:
    // downloaders_ [D, E, D] gives requesters [r2, r0] and leaves [E].
    for (std::size_t i = downloaders_.size(); i-- > 0;) {
        if (downloaders_[i].get() != &downloader) continue;
        requesters.push_back(delegates_[i]);
        delegates_.erase(delegates_.begin() + static_cast<std::ptrdiff_t>(i));
        downloaders_.erase(downloaders_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    forgetDownloader(downloader);
    return requesters;
}

void RMWebImageManager::forgetDownloader(const RMWebImageDownloader& downloader) {
    auto it = downloaderForURL_.find(downloader.url());
    // A withdrawn download may still be decoding after a new one took its address.
    if (it != downloaderForURL_.end() && it->second.get() == &downloader) {
        downloaderForURL_.erase(it);
    }
}

bool RMWebImageManager::isFailed(const std::string& url) const {
    return std::find(failedURLs_.begin(), failedURLs_.end(), url) != failedURLs_.end();
}

void RMWebImageManager::markFailed(const std::string& url, bool failed) {
    if (!failed) {
        // Removes every copy, although markFailed never adds a duplicate.
        std::erase(failedURLs_, url);
    } else if (!isFailed(url)) {
        failedURLs_.push_back(url);
    }
}

// The cache is filled and the download forgotten before anyone is told, so a
// requester that asks again from its callback finds the image in memory.
void RMWebImageManager::imageDownloaderDidFinishWithImage(RMWebImageDownloader& downloader,
                                                          const graphics::ImagePtr& image) {
    // Keeps the downloader alive for the rest of this call, since takeRequesters drops the
    // manager's references to it.
    auto keep = downloader.shared_from_this();
    const Requesters requesters = takeRequesters(downloader);
    // An image clears the address's failed mark; a null image sets it.
    markFailed(downloader.url(), !image);
    // Without an image the requesters are dropped unanswered and keep their placeholders.
    if (!image) return;
    imageCache()->storeImage(image, downloader.imageData(), downloader.url(), true);
    for (const auto& requester : requesters) {
        requester->webImageManagerDidFinishWithImage(*this, image);
    }
}

void RMWebImageManager::imageDownloaderDidFinishWithImageArray(RMWebImageDownloader& downloader,
                                                               const RMImageArray& frames) {
    auto keep = downloader.shared_from_this();
    const Requesters requesters = takeRequesters(downloader);
    // An empty frame list counts as "no image", just as a null still image does.
    markFailed(downloader.url(), frames.empty());
    if (frames.empty()) return;
    imageCache()->storeImageArray(frames, downloader.imageData(), downloader.url(), true);
    for (const auto& requester : requesters) {
        requester->webImageManagerDidFinishWithImageArrays(*this, frames);
    }
}

void RMWebImageManager::imageDownloaderDidFailWithError(RMWebImageDownloader& downloader,
                                                        const std::string&) {
    auto keep = downloader.shared_from_this();
    // The requesters are dropped and the address is not marked, so the next request for it
    // downloads again.
    takeRequesters(downloader);
}
