/*
 * Implements a two-level image cache: an unbounded main-thread map of decoded entries, and a
 * folder of raw bytes whose file names are the MD5 of each key. A lookup that misses memory is
 * recorded in pendingQueries_ under a new id and read and decoded on the serial out queue. The
 * result is posted back to the main run loop, where notifyDelegate answers and keeps still images
 * in memory. Writes run on the serial in queue. Queued jobs and observers hold only weak pointers,
 * so a destroyed cache gets no callbacks; this is why instances come from create().
 */
#include "app/Supports/WebImage/RMImageCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Supports/NSStringHelper.h"
#include "app/Supports/UIApplicationUVABase.h"
#include "app/Supports/WebImage/UIImageGIF.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace files = foundation::files;

namespace {

double wallClockNow() {
    using namespace std::chrono;
    // Seconds since the epoch, the same scale as the lstat time, so cleanDisk can compare the two
    // directly.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The item's own modification time; a symbolic link is not followed.
std::optional<double> ownModificationTime(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    // Seconds and nanoseconds are combined so sub-second differences survive the comparison.
    return static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
}

}  // namespace

std::shared_ptr<RMImageCache> RMImageCache::sharedImageCache() {
    // The static local is created once, on first call, and its folder stays fixed from then on.
    static const auto instance = create(defaultDiskCachePath());
    return instance;
}

std::string RMImageCache::defaultDiskCachePath() {
    return foundation::Sandbox::caches() + "/ImageCache";
}

std::shared_ptr<RMImageCache> RMImageCache::create(std::string diskCachePath) {
    auto cache = std::make_shared<RMImageCache>(Token{}, std::move(diskCachePath));
    // weak_from_this is empty inside the constructor, so observing can only start once a
    // shared_ptr owns the cache.
    cache->observeApplication();
    return cache;
}

RMImageCache::RMImageCache(Token, std::string diskCachePath)
    : diskCachePath_(std::move(diskCachePath)),
      cacheInQueue_(1, "ImageCacheIn"),
      cacheOutQueue_(1, "ImageCacheOut") {
    // The folder is created with its parents only when missing.
    if (!files::isDirectory(diskCachePath_)) files::createDirectories(diskCachePath_);
}

RMImageCache::~RMImageCache() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

void RMImageCache::observeApplication() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Observers hold a weak pointer, so they never keep the cache alive.
    auto self = weak_from_this();
    center.addObserver(
        self, kUIApplicationDidReceiveMemoryWarningNotification, nullptr,
        [](RMImageCache& cache, const foundation::Notification&) { cache.clearMemory(); });
    center.addObserver(
        self, UIApplicationUVABase::kWillTerminateNotification, nullptr,
        [](RMImageCache& cache, const foundation::Notification&) { cache.cleanDisk(); });
    // The desktop always multitasks, so the background counts as a warning.
    center.addObserver(
        self, kUIApplicationDidEnterBackgroundNotification, nullptr,
        [](RMImageCache& cache, const foundation::Notification&) { cache.clearMemory(); });
}

std::string RMImageCache::cachePathForKey(const std::string& key) const {
    return diskCachePath_ + "/" + NSStringHelper::md5(key);
}

void RMImageCache::queryDiskCacheForKey(const std::string& key,
                                        const std::shared_ptr<RMImageCacheDelegate>& delegate,
                                        std::any userInfo) {
    ZT_ASSERT_MAIN_THREAD();
    if (!delegate) return;
    // An empty key is answered "not found" at once, without touching the disk.
    if (key.empty()) return delegate->imageCacheDidNotFindImageForKey(*this, key, userInfo);
    if (auto it = memCache_.find(key); it != memCache_.end()) {
        // The entry is copied so it stays valid if the delegate erases or replaces it in memCache_
        // during the call.
        const Entry entry = it->second;  // the delegate may change the cache
        if (auto* image = std::get_if<graphics::ImagePtr>(&entry)) {
            return delegate->imageCacheDidFindImage(*this, *image, key, userInfo);
        }
        return delegate->imageCacheDidFindImageArrays(*this, std::get<RMImageArray>(entry), key,
                                                      userInfo);
    }
    // The delegate and user information stay in pendingQueries_ on the main thread, and the job
    // carries only the id and the path.
    const std::uint64_t id = nextQueryId_++;
    pendingQueries_.emplace(id, PendingQuery{key, delegate, std::move(userInfo)});
    std::weak_ptr<RMImageCache> weak = weak_from_this();
    // The file path is computed on the main thread before queueing.
    auto op = foundation::Operation::make([weak, id, path = cachePathForKey(key)] {
        auto result = queryDiskCacheOperation(path);
        // The result goes back through the main loop. If the cache is gone by then, it is dropped.
        foundation::RunLoop::main().post([weak, id, result = std::move(result)]() mutable {
            if (auto cache = weak.lock()) cache->notifyDelegate(id, std::move(result));
        });
    });
    // A read cancelled before it ran leaves no trace; one that ran has
    // already been answered by then (the main loop is FIFO).
    op->setCompletion([weak, id] {
        foundation::RunLoop::main().post([weak, id] {
            // The erase does nothing when notifyDelegate has already removed the entry.
            if (auto cache = weak.lock()) cache->pendingQueries_.erase(id);
        });
    });
    cacheOutQueue_.addOperation(op);
}

std::optional<RMImageCache::Entry> RMImageCache::queryDiskCacheOperation(const std::string& path) {
    auto data = files::readFile(path);
    if (!data) return std::nullopt;
    // GIF bytes become a frame list. An empty frame list counts as a miss, like undecodable bytes.
    if (hasGifHeader(*data)) {
        auto frames = UIImageGIF::gifImageArrayWithData(*data);
        if (frames.empty()) return std::nullopt;
        return Entry(std::move(frames));
    }
    if (auto image = stillImageWithData(*data)) return Entry(std::move(image));
    return std::nullopt;
}

void RMImageCache::notifyDelegate(std::uint64_t queryId, std::optional<Entry> result) {
    auto it = pendingQueries_.find(queryId);
    // An id that is no longer pending is ignored.
    if (it == pendingQueries_.end()) return;
    // The query is moved out and erased before the delegate runs, so re-entering the cache cannot
    // answer it twice.
    PendingQuery query = std::move(it->second);
    pendingQueries_.erase(it);
    if (!result) {
        return query.delegate->imageCacheDidNotFindImageForKey(*this, query.key, query.userInfo);
    }
    if (auto* image = std::get_if<graphics::ImagePtr>(&*result)) {
        // Only still images read from disk enter the memory cache. A frame list is handed over
        // without being kept, so the next query for the same key reads the disk again.
        saveToMemCache(query.key, *image);
        return query.delegate->imageCacheDidFindImage(*this, *image, query.key, query.userInfo);
    }
    query.delegate->imageCacheDidFindImageArrays(*this, std::get<RMImageArray>(*result), query.key,
                                                 query.userInfo);
}

void RMImageCache::saveToMemCache(const std::string& key, Entry entry) {
    ZT_ASSERT_MAIN_THREAD();
    memCache_[key] = std::move(entry);
}

void RMImageCache::storeImage(graphics::ImagePtr image, foundation::Bytes imageData,
                              const std::string& key, bool toDisk) {
    // When the disk is asked for, missing bytes reject the whole call, and memory stays unchanged
    // too.
    if (!image || key.empty() || (toDisk && imageData.empty())) return;
    saveToMemCache(key, std::move(image));
    if (toDisk) queueWrite(key, std::move(imageData));
}

void RMImageCache::storeImageArray(RMImageArray frames, foundation::Bytes imageData,
                                   const std::string& key, bool toDisk) {
    if (frames.empty() || key.empty() || (toDisk && imageData.empty())) return;
    saveToMemCache(key, std::move(frames));
    if (toDisk) queueWrite(key, std::move(imageData));
}

void RMImageCache::storeImage(graphics::ImagePtr image, const std::string& key, bool toDisk) {
    // With empty bytes and toDisk true the guard rejects everything. With toDisk false only the
    // memory entry is stored.
    storeImage(std::move(image), {}, key, toDisk);
}

void RMImageCache::queueWrite(const std::string& key, foundation::Bytes imageData) {
    // The path is computed on the calling thread, and the bytes are moved into the job.
    cacheInQueue_.addOperation([path = cachePathForKey(key), bytes = std::move(imageData)] {
        storeKeyWithDataToDisk(path, bytes);
    });
}

void RMImageCache::storeKeyWithDataToDisk(const std::string& path, const foundation::Bytes& bytes) {
    // An atomic write lets a read on the other queue see either the old file or the complete new
    // one.
    if (!files::writeFileAtomically(path, bytes)) {
        foundation::logWarning("RMImageCache: could not write %s", path.c_str());
    }
}

graphics::ImagePtr RMImageCache::imageFromKey(const std::string& key, bool fromDisk) {
    ZT_ASSERT_MAIN_THREAD();
    if (auto it = memCache_.find(key); it != memCache_.end()) {
        // A frame list answers with its first frame, and an empty list with null.
        if (auto* image = std::get_if<graphics::ImagePtr>(&it->second)) return *image;
        const auto& frames = std::get<RMImageArray>(it->second);
        return frames.empty() ? nullptr : frames.front();
    }
    // An empty key or a memory-only request never touches the disk.
    if (!fromDisk || key.empty()) return nullptr;
    auto data = files::readFile(cachePathForKey(key));
    // The bytes are read and decoded on the calling thread, and unlike a query there is no GIF
    // check here.
    auto image = data ? stillImageWithData(*data) : nullptr;
    if (image) saveToMemCache(key, image);
    return image;
}

void RMImageCache::removeImageForKey(const std::string& key) {
    if (key.empty()) return;
    memCache_.erase(key);
    // The file is removed synchronously on the calling thread.
    files::removeItem(cachePathForKey(key));
}

void RMImageCache::removeImageForKeyNotRemoveFile(const std::string& key) {
    // The file stays, so a later query reads the image back from disk.
    memCache_.erase(key);
}

void RMImageCache::clearMemory() {
    // Reads are cancelled before memory is emptied, so cancelled lookups never refill it.
    cacheOutQueue_.cancelAllOperations();
    cacheInQueue_.cancelAllOperations();
    memCache_.clear();
}

void RMImageCache::clearDisk() {
    // Queued writes are cancelled first so they do not refill the folder once it is emptied. The
    // memory cache is left untouched.
    cacheInQueue_.cancelAllOperations();
    files::removeItem(diskCachePath_);
    files::createDirectories(diskCachePath_);
}

void RMImageCache::cleanDisk() {
    ZT_ASSERT_MAIN_THREAD();
    // Example: now 1000000 gives a cutoff of 395200, and an item modified at exactly 395200 is
    // deleted because of the <=.
    const double cutoff = wallClockNow() - kMaxCacheAge;
    std::vector<std::filesystem::path> expired;
    std::error_code ec;
    // The iterator does not descend into linked folders.
    std::filesystem::recursive_directory_iterator it(
        diskCachePath_, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        auto modified = ownModificationTime(it->path());
        // Folders are judged by their own time as well, so a folder untouched for a week is listed
        // too.
        if (modified && *modified <= cutoff) expired.push_back(it->path());
    }
    // A folder is removed with its contents; what was listed inside it is gone then.
    for (const auto& path : expired) files::removeItem(path.string());
}

std::size_t RMImageCache::memoryUsage() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : memCache_) {
        if (auto* image = std::get_if<graphics::ImagePtr>(&entry); image && *image) {
            // Four bytes per pixel per frame. Example: a 100×50 single-frame image counts 20000
            // bytes. Frame lists are not counted.
            bytes += static_cast<std::size_t>((*image)->pixelWidth()) * (*image)->pixelHeight() *
                     4 * (*image)->frameCount();
        }
    }
    return bytes;
}
