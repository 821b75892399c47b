#pragma once
// The memory and disk cache of remote images. The memory cache holds decoded
// images (or GIF frame lists) by key, the absolute text of the image's
// address, with no bound: it is emptied as a whole on a memory warning and on
// entering the background. The disk cache keeps the downloaded bytes as they
// came, one file per key named by the key's MD5, in Caches/"ImageCache";
// entries last modified a week ago or earlier go at termination.
//
// Disk reads run one at a time on one serial queue, disk writes on another,
// so neither decoding nor file access happens on the main thread. The memory
// cache and every delegate call belong to the main thread.

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "app/Supports/WebImage/RMImageCacheDelegate.h"
#include "app/Supports/WebImage/WebImageTypes.h"
#include "platform/foundation/ApplicationNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"

// Posted by the application (the will-terminate name is
// UIApplicationUVABase::kWillTerminateNotification).
inline constexpr const char* kUIApplicationDidReceiveMemoryWarningNotification =
    foundation::kApplicationDidReceiveMemoryWarningNotification;
inline constexpr const char* kUIApplicationDidEnterBackgroundNotification =
    foundation::kApplicationDidEnterBackgroundNotification;

class RMImageCache : public std::enable_shared_from_this<RMImageCache> {
    struct Token {};

  public:
    using Entry = std::variant<graphics::ImagePtr, RMImageArray>;

    // Entries last modified this long ago or earlier are deleted at termination.
    static constexpr double kMaxCacheAge = 604800;

    // Made on first use over Caches/"ImageCache" of the sandbox at that time.
    static std::shared_ptr<RMImageCache> sharedImageCache();
    static std::string defaultDiskCachePath();
    // A cache over the folder (created with its parents when missing),
    // observing the application's life-cycle notifications.
    static std::shared_ptr<RMImageCache> create(std::string diskCachePath);

    RMImageCache(Token, std::string diskCachePath);
    ~RMImageCache();
    RMImageCache(const RMImageCache&) = delete;
    RMImageCache& operator=(const RMImageCache&) = delete;

    const std::string& diskCachePath() const { return diskCachePath_; }
    std::string cachePathForKey(const std::string& key) const;

    // A memory hit answers at once; otherwise the file is read and decoded on
    // the read queue and the answer comes later on the main thread.
    void queryDiskCacheForKey(const std::string& key,
                              const std::shared_ptr<RMImageCacheDelegate>& delegate,
                              std::any userInfo = {});

    // Nothing without an image or a key, or when the disk is asked for and no
    // bytes are given.
    void storeImage(graphics::ImagePtr image, foundation::Bytes imageData, const std::string& key,
                    bool toDisk);
    void storeImageArray(RMImageArray frames, foundation::Bytes imageData, const std::string& key,
                         bool toDisk);
    // Without bytes: so with the disk asked for (the default), nothing is stored.
    void storeImage(graphics::ImagePtr image, const std::string& key, bool toDisk = true);

    // Synchronous: the memory entry (the first frame of a frame list), else,
    // when allowed, the key's file decoded as a still image and kept in memory.
    graphics::ImagePtr imageFromKey(const std::string& key, bool fromDisk = true);
    void removeImageForKey(const std::string& key);
    void removeImageForKeyNotRemoveFile(const std::string& key);

    // Cancels the queued reads (their askers never hear) and writes, then
    // empties the memory cache.
    void clearMemory();
    // Cancels the queued writes and empties the folder.
    void clearDisk();
    // Deletes every item under the folder last modified kMaxCacheAge seconds
    // ago or earlier. Symbolic links are judged and removed as links, never
    // followed.
    void cleanDisk();
    // Bytes held by the memory cache's still images, estimated.
    std::size_t memoryUsage() const;

    const std::unordered_map<std::string, Entry>& memCache() const { return memCache_; }
    foundation::OperationQueue& cacheInQueue() { return cacheInQueue_; }
    foundation::OperationQueue& cacheOutQueue() { return cacheOutQueue_; }

  private:
    struct PendingQuery {
        std::string key;
        std::shared_ptr<RMImageCacheDelegate> delegate;
        std::any userInfo;
    };

    void observeApplication();
    void saveToMemCache(const std::string& key, Entry entry);
    void notifyDelegate(std::uint64_t queryId, std::optional<Entry> result);
    static std::optional<Entry> queryDiskCacheOperation(const std::string& path);
    static void storeKeyWithDataToDisk(const std::string& path, const foundation::Bytes& bytes);
    void queueWrite(const std::string& key, foundation::Bytes imageData);

    const std::string diskCachePath_;
    std::unordered_map<std::string, Entry> memCache_;
    // Lookups waiting for their disk read, by id; the read job carries only
    // the id, so delegates are never released off the main thread.
    std::unordered_map<std::uint64_t, PendingQuery> pendingQueries_;
    std::uint64_t nextQueryId_ = 1;
    foundation::OperationQueue cacheInQueue_;
    foundation::OperationQueue cacheOutQueue_;
};
