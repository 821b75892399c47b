/*
 * Tests RMImageCache, which keeps decoded images in memory and their bytes on disk, one file per
 * key under its folder. Disk reads and writes run on the cache's own queues: cacheOutQueue carries
 * reads and cacheInQueue writes, so a query answers its delegate later, from the run loop, unless
 * the image is already in memory. The fixture pumps the loop until a delegate has an answer or the
 * write queue is empty. Files are decoded by their header bytes, and notifications for memory
 * warning, background and termination withdraw queued work or prune old files.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "app/Supports/UIApplicationUVABase.h"
#include "app/Supports/WebImage/RMImageCache.h"
#include "platform/foundation/Files.h"
#include "tests/app/Supports/WebImage/WebImageFixture.h"
#include "tests/support/TestSupport.h"

namespace webimagetest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
namespace files = foundation::files;

// One delegate answer: kind tells which field is filled, image for Image, frames for Frames and
// neither for NotFound.
struct Answer {
    enum Kind { Image, Frames, NotFound } kind;
    std::string key;
    graphics::ImagePtr image;
    RMImageArray frames;
};

// Appends every answer in arrival order; query reads only the first.
class RecordingCacheDelegate : public RMImageCacheDelegate {
  public:
    void imageCacheDidFindImage(RMImageCache&, const graphics::ImagePtr& image,
                                const std::string& key, const std::any&) override {
        answers.push_back({Answer::Image, key, image, {}});
    }
    void imageCacheDidFindImageArrays(RMImageCache&, const RMImageArray& frames,
                                      const std::string& key, const std::any&) override {
        answers.push_back({Answer::Frames, key, nullptr, frames});
    }
    void imageCacheDidNotFindImageForKey(RMImageCache&, const std::string& key,
                                         const std::any&) override {
        answers.push_back({Answer::NotFound, key, nullptr, {}});
    }
    std::vector<Answer> answers;
};

// Seconds since 1970 from the system clock, the scale utimensat takes, so file ages can be set as
// whole days before now.
double wallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

class RMImageCacheTest : public WebImageTest {
  protected:
    void SetUp() override {
        WebImageTest::SetUp();
        // Every cache opened by the fixture shares this folder, which lets a second instance stand
        // in for a restart and read what the first wrote.
        folder_ = dir_.str() + "/ImageCache";
        cache_ = open();
    }
    std::shared_ptr<RMImageCache> open() {
        auto cache = RMImageCache::create(folder_);
        // Every opened cache, the restarted one included, is held in the fixture's caches_ list as
        // well.
        caches_.push_back(cache);
        return cache;
    }
    // Asks and runs the loop until the answer is in.
    Answer query(const std::shared_ptr<RMImageCache>& cache, const std::string& key) {
        auto delegate = std::make_shared<RecordingCacheDelegate>();
        cache->queryDiskCacheForKey(key, delegate);
        // If the loop gives up, a NotFound with an empty key comes back after the failed
        // expectation, so callers need no second check.
        EXPECT_TRUE(runUntil([&] { return !delegate->answers.empty(); }));
        return delegate->answers.empty() ? Answer{Answer::NotFound, "", nullptr, {}}
                                         : delegate->answers.front();
    }
    bool writesDone(const std::shared_ptr<RMImageCache>& cache) {
        // Disk writes are done once cacheInQueue holds no operations.
        return runUntil([&] { return cache->cacheInQueue().operationCount() == 0; });
    }

    testsupport::TempDir dir_;
    std::string folder_;
    std::shared_ptr<RMImageCache> cache_;
};

TEST_F(RMImageCacheTest, MemoryHitAnswersAtOnceAndDiskHitSurvivesARestart) {
    ASSERT_TRUE(files::isDirectory(folder_));
    const std::string key = "http://127.0.0.1/a.png";
    const std::string png = pngBytes(12, 34);
    auto image = stillImageWithData(toBytes(png));
    // The last argument asks for a disk copy too; the false case with k4 below writes no file.
    cache_->storeImage(image, toBytes(png), key, true);
    ASSERT_TRUE(writesDone(cache_));

    // The file is named by the key's MD5 and holds the bytes as given.
    const std::string path = folder_ + "/8d7be944aec2c03b8b0616fecfb90ac4";
    EXPECT_EQ(cache_->cachePathForKey(key), path);
    EXPECT_EQ(testsupport::readFile(path), png);

    auto delegate = std::make_shared<RecordingCacheDelegate>();
    cache_->queryDiskCacheForKey(key, delegate);
    // A memory hit is answered inside queryDiskCacheForKey itself, before it returns.
    ASSERT_EQ(delegate->answers.size(), 1u);  // no run of the loop needed
    EXPECT_EQ(delegate->answers[0].image, image);

    auto restarted = open();
    // A new instance starts with an empty memory cache, so the hit below can only come from disk.
    EXPECT_TRUE(restarted->memCache().empty());
    Answer fromDisk = query(restarted, key);
    ASSERT_EQ(fromDisk.kind, Answer::Image);
    EXPECT_EQ(fromDisk.image->size(), (graphics::Size{12, 34}));
    EXPECT_TRUE(restarted->memCache().contains(key));  // a still image is kept in memory
}

TEST_F(RMImageCacheTest, FilesAreDecodedByTheirHeader) {
    struct Case {
        std::string name;
        std::string bytes;
        Answer::Kind kind;
        std::size_t frames;
    };
    // Decoding goes by header: an 89a GIF with several frames gives frames, the same frames under
    // an 87a header give one still image, and HTML, an 89a header with no frame, or a GIF whose
    // screen width and height (bytes 6 to 9) are all 0xff give NotFound.
    const std::vector<Case> cases = {
        {"animated 89a", gifBytes(3, 4, 4, "89a"), Answer::Frames, 3},
        {"87a is still", gifBytes(3, 4, 4, "87a"), Answer::Image, 1},
        {"png", pngBytes(5, 5), Answer::Image, 1},
        {"html page", "<html><body>gone</body></html>", Answer::NotFound, 0},
        {"89a without frames", "GIF89a\x01\x00\x01\x00\x00\x00\x00\x3b"s, Answer::NotFound, 0},
        {"oversized", gifBytes(1, 1, 1).replace(6, 4, "\xff\xff\xff\xff"), Answer::NotFound, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = "http://127.0.0.1/" + c.name;
        // The bytes go straight to the key's path, skipping storeImage, so only reading and
        // decoding are tested.
        testsupport::writeFile(cache_->cachePathForKey(key), c.bytes);
        Answer answer = query(cache_, key);
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.key, key);
        if (c.kind == Answer::Frames) {
            EXPECT_EQ(answer.frames.size(), c.frames);
            // The first two frames differ at the origin, so they are separate frames and not
            // copies.
            EXPECT_NE(answer.frames[0]->colorAt(0, 0), answer.frames[1]->colorAt(0, 0));
            EXPECT_FALSE(cache_->memCache().contains(key));  // frame lists stay on disk
        }
        if (c.kind == Answer::Image) {
            EXPECT_EQ(answer.image->frameCount(), 1u);
        }
    }
    EXPECT_EQ(query(cache_, "http://127.0.0.1/missing").kind, Answer::NotFound);
}

TEST_F(RMImageCacheTest, StoringNeedsAnImageAKeyAndBytesForTheDisk) {
    auto image = stillImageWithData(toBytes(pngBytes(3, 3)));
    // Each store here is dropped: no image, an empty key, a disk store without bytes, or an empty
    // frame list.
    cache_->storeImage(nullptr, toBytes("x"), "k1", true);
    cache_->storeImage(image, toBytes("x"), "", true);
    cache_->storeImage(image, "k2");  // to disk without bytes
    cache_->storeImageArray({}, toBytes("x"), "k3", true);
    EXPECT_TRUE(cache_->memCache().empty());

    cache_->storeImage(image, "k4", false);
    EXPECT_EQ(cache_->imageFromKey("k4", false), image);
    // Memory usage counts four bytes per pixel: a 3 by 3 image gives 36.
    EXPECT_EQ(cache_->memoryUsage(), 3u * 3u * 4u);
    ASSERT_TRUE(writesDone(cache_));
    EXPECT_FALSE(files::fileExists(cache_->cachePathForKey("k4")));
}

TEST_F(RMImageCacheTest, SynchronousLookupAndRemoval) {
    const std::string key = "http://127.0.0.1/sync.png";
    testsupport::writeFile(cache_->cachePathForKey(key), pngBytes(7, 8));
    // Passing false looks in memory only, so the file on disk is not found; the default reads the
    // disk and keeps the result in memory, as the later false lookup shows.
    EXPECT_EQ(cache_->imageFromKey(key, false), nullptr);
    auto image = cache_->imageFromKey(key);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (graphics::Size{7, 8}));
    EXPECT_EQ(cache_->imageFromKey(key, false), image);

    // Drops the memory entry but leaves the file in place.
    cache_->removeImageForKeyNotRemoveFile(key);
    EXPECT_FALSE(cache_->memCache().contains(key));
    EXPECT_TRUE(files::fileExists(cache_->cachePathForKey(key)));
    // Loaded into memory again so the next removal is shown to clear both memory and disk.
    cache_->imageFromKey(key);
    cache_->removeImageForKey(key);
    EXPECT_FALSE(cache_->memCache().contains(key));
    EXPECT_FALSE(files::fileExists(cache_->cachePathForKey(key)));

    testsupport::writeFile(cache_->cachePathForKey(key), pngBytes(7, 8));
    // clearDisk empties the folder but keeps the folder itself.
    cache_->clearDisk();
    EXPECT_TRUE(files::isDirectory(folder_));
    EXPECT_EQ(files::contentsOfDirectory(folder_)->size(), 0u);
}

// A memory warning (and entering the background) withdraws the reads and
// writes still waiting: the asker keeps its placeholder, the file is not
// written, and the memory cache is empty.
TEST_F(RMImageCacheTest, MemoryWarningCancelsQueuedReadsAndWrites) {
    // Both notifications run the same scenario on one cache; the write key holds the notification
    // name, so each pass checks only its own file.
    for (const char* name : {kUIApplicationDidReceiveMemoryWarningNotification,
                             kUIApplicationDidEnterBackgroundNotification}) {
        SCOPED_TRACE(name);
        const std::string readKey = "http://127.0.0.1/queued-read.png";
        const std::string writeKey = std::string("http://127.0.0.1/queued-write/") + name;
        testsupport::writeFile(cache_->cachePathForKey(readKey), pngBytes(4, 4));
        auto image = stillImageWithData(toBytes(pngBytes(2, 2)));
        // A memory entry that the warning is expected to clear.
        cache_->storeImage(image, "kept until the warning", false);

        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // These blockers hold both queues, so the read and write added next are still waiting when
        // the notification is posted.
        cache_->cacheOutQueue().addOperation([released] { released.wait(); });
        cache_->cacheInQueue().addOperation([released] { released.wait(); });
        auto delegate = std::make_shared<RecordingCacheDelegate>();
        cache_->queryDiskCacheForKey(readKey, delegate);
        cache_->storeImage(image, toBytes(pngBytes(2, 2)), writeKey, true);

        foundation::NotificationCenter::defaultCenter().post(name);
        // Released only after the post, so the withdrawal finds the read and write still queued.
        release.set_value();
        ASSERT_TRUE(settle({cache_}));
        EXPECT_TRUE(delegate->answers.empty());
        EXPECT_TRUE(cache_->memCache().empty());
        EXPECT_FALSE(files::fileExists(cache_->cachePathForKey(writeKey)));
    }
}

// Sets access and modification time of the path itself; AT_SYMLINK_NOFOLLOW makes a link get its
// own date rather than its target's.
void setOwnModificationTime(const std::string& path, double secondsSince1970) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(secondsSince1970);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// At termination entries a week old or older go; links are judged by their
// own dates and removed as links, and nothing they point to is touched.
TEST_F(RMImageCacheTest, TerminationDeletesEntriesAWeekOldOrOlder) {
    constexpr double kDay = 86400;
    const double now = wallNow();
    const std::string old = folder_ + "/eight-days";
    const std::string recent = folder_ + "/six-days";
    testsupport::writeFile(old, "x");
    testsupport::writeFile(recent, "y");
    setOwnModificationTime(old, now - 8 * kDay);
    setOwnModificationTime(recent, now - 6 * kDay);

    testsupport::TempDir outside;
    const std::string target = outside.str() + "/precious";
    // A directory outside the cache, with a photo 30 days old, that both links point at; following
    // a link would make it look old enough to delete.
    testsupport::writeFile(target + "/photo", "z");
    setOwnModificationTime(target + "/photo", now - 30 * kDay);
    setOwnModificationTime(target, now - 30 * kDay);
    const std::string oldLink = folder_ + "/old-link";
    const std::string freshLink = folder_ + "/fresh-link";
    fs::create_directory_symlink(target, oldLink);
    // freshLink keeps its creation time, now, so it is younger than a week and must stay.
    fs::create_directory_symlink(target, freshLink);
    setOwnModificationTime(oldLink, now - 8 * kDay);

    foundation::NotificationCenter::defaultCenter().post(
        UIApplicationUVABase::kWillTerminateNotification);

    // symlink_status looks at the entry itself, so a removed link is not mistaken for present
    // through its target, which still exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(old)));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_FALSE(fs::exists(fs::symlink_status(oldLink)));
    EXPECT_TRUE(fs::is_symlink(freshLink));
    // The link's target and its contents are left as they were.
    EXPECT_EQ(testsupport::readFile(target + "/photo"), "z");
    EXPECT_TRUE(files::isDirectory(folder_));
}

}  // namespace
}  // namespace webimagetest
