/*
 * Tests RMWebImageManager, which fetches images by URL from a local test service, stores them
 * through an RMImageCache and answers delegates with a still image or a frame list. Each request
 * first checks the cache; only on a miss does it join the one download for that URL, so many
 * requesters share a download, each start and stop is announced by notification, and the shared
 * network activity indicator counts running downloads. Replies that carry no image mark the URL
 * failed until a retrying request succeeds; the last requester to cancel ends the download.
 */
#include <algorithm>
#include <optional>

#include "app/Supports/RMNetworkActivityIndicator.h"
#include "app/Supports/WebImage/RMWebImageManager.h"
#include "platform/foundation/Files.h"
#include "tests/app/Supports/WebImage/WebImageFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/service/HostileReplies.h"

namespace webimagetest {
namespace {

namespace files = foundation::files;

// Records every answer; given an order list, it also appends its name when an image arrives, so
// the order across requesters can be checked.
class Requester : public RMWebImageManagerDelegate {
  public:
    explicit Requester(std::string name = {}, std::vector<std::string>* order = nullptr)
        : name_(std::move(name)), order_(order) {}
    void webImageManagerDidFinishWithImage(RMWebImageManager&,
                                           const graphics::ImagePtr& image) override {
        images.push_back(image);
        if (order_) order_->push_back(name_);
    }
    void webImageManagerDidFinishWithImageArrays(RMWebImageManager&,
                                                 const RMImageArray& list) override {
        frames.push_back(list);
    }
    // Counts answers of both kinds, images and frame lists.
    std::size_t answers() const { return images.size() + frames.size(); }

    std::vector<graphics::ImagePtr> images;
    std::vector<RMImageArray> frames;

  private:
    std::string name_;
    std::vector<std::string>* order_;
};

// Takes still images only: frame lists reach it as their first frame.
class StillRequester : public RMWebImageManagerDelegate {
  public:
    void webImageManagerDidFinishWithImage(RMWebImageManager&,
                                           const graphics::ImagePtr& image) override {
        images.push_back(image);
    }
    std::vector<graphics::ImagePtr> images;
};

class RMWebImageManagerTest : public WebImageTest {
  protected:
    void SetUp() override {
        WebImageTest::SetUp();
        cache_ = RMImageCache::create(dir_.str() + "/ImageCache");
        caches_.push_back(cache_);
        manager_ = RMWebImageManager::create(cache_);
        // The log starts here, so its counts take in only this test's downloads.
        log_ = NotificationLog::start();
    }
    void TearDown() override {
        WebImageTest::TearDown();
        EXPECT_TRUE(runUntil([&] { return manager_->downloadCount() == 0; }));
    }
    bool quiet() {
        // Quiet means the cache's queues have settled and no download is left running.
        return settle({cache_}) && runUntil([&] { return manager_->downloadCount() == 0; });
    }
    bool cachedOnDisk(const std::string& url) {
        return files::fileExists(cache_->cachePathForKey(url));
    }

    testsupport::TempDir dir_;
    std::shared_ptr<RMImageCache> cache_;
    std::shared_ptr<RMWebImageManager> manager_;
    std::shared_ptr<NotificationLog> log_;
};

TEST_F(RMWebImageManagerTest, RequestersOfOneAddressShareOneDownload) {
    const std::string png = pngBytes(20, 10);
    service::Behaviour held;
    held.body = png;
    held.contentType = "image/png";
    // The stalled reply is held until releaseStalled, so all three requesters have time to join.
    held.stall = true;
    svc().setBehaviour("/img/shared.png", held);
    const std::string url = svc().url("/img/shared.png");
    std::vector<std::string> order;
    auto a = std::make_shared<Requester>("a", &order);
    auto b = std::make_shared<Requester>("b", &order);
    auto c = std::make_shared<Requester>("c", &order);
    for (const auto& r : {a, b, c}) manager_->downloadWithURL(url, r);
    // Each requester first looks in the disk cache on a queue of its own:
    // the reply waits until all three have joined the one download.
    ASSERT_TRUE(runUntil([&] { return svc().heldCount() == 1 && manager_->waitingCount() == 3; }));
    svc().releaseStalled();

    ASSERT_TRUE(runUntil([&] { return a->answers() && b->answers() && c->answers(); }));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(requestsFor("/img/shared.png"), 1u);
    // Requesters are answered in the reverse of the order they joined.
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
    // All requesters receive the same image object, not separate decodes.
    EXPECT_EQ(a->images[0], c->images[0]);
    EXPECT_EQ(a->images[0]->size(), (graphics::Size{20, 10}));
    // One shared download gives exactly one start and one stop notification.
    EXPECT_EQ(log_->count(kRMWebImageDownloadStartNotification), 1u);
    EXPECT_EQ(log_->count(kRMWebImageDownloadStopNotification), 1u);
    EXPECT_EQ(testsupport::readFile(cache_->cachePathForKey(url)), png);
    EXPECT_EQ(manager_->waitingCount(), 0u);

    // Now a memory hit: answered at once, without the network.
    auto d = std::make_shared<Requester>();
    manager_->downloadWithURL(url, d);
    // Answered inside downloadWithURL itself, from the memory cache.
    ASSERT_EQ(d->images.size(), 1u);
    EXPECT_EQ(d->images[0], a->images[0]);
    EXPECT_EQ(manager_->imageWithURL(url), a->images[0]);
    EXPECT_EQ(requestsFor("/img/shared.png"), 1u);
}

// A download that brought no image leaves its requesters with their
// placeholders and caches nothing. A reply that is no image (an error status,
// whatever its body, or bytes that do not decode) marks the address failed,
// and only a request that retries failed addresses asks for it again. A
// download that failed on the way is asked again by every request, as the
// network may be back.
TEST_F(RMWebImageManagerTest, FailedDownloadsAreAskedAgainRepliesWithoutAnImageAreNot) {
    struct Case {
        std::string name;
        // Nothing: the address is one where nothing listens.
        std::optional<service::Behaviour> behaviour;
        bool markedFailed;
    };
    // A nullopt body means the reply carries no body at all.
    auto reply = [](int status, std::optional<std::string> body, std::string contentType) {
        service::Behaviour b;
        b.status = status;
        b.body = std::move(body);
        b.contentType = std::move(contentType);
        return b;
    };
    const std::string png = pngBytes(3, 3);
    service::Behaviour oversized;
    // Screen width and height set to 0xff bytes declare a size too large to decode.
    oversized.body = gifBytes(1, 1, 1).replace(6, 4, "\xff\xff\xff\xff");
    oversized.contentType = "image/gif";
    service::Behaviour cutShort;
    // The reply stream is cut at half the PNG's length, so the download fails on the way.
    cutShort.stream = service::hostile::truncated(png, png.size() / 2);
    service::Behaviour toFile;
    toFile.status = 302;
    // A redirect to a file URL, which the client does not follow; it fails as a transfer, not as a
    // reply without an image.
    toFile.headers = {{"Location", "file:///etc/passwd"}};
    const std::vector<Case> cases = {
        // Even an image body does not count when the status is an error.
        {"404", reply(404, png, "image/png"), true},
        {"410", reply(410, std::nullopt, "application/json"), true},
        {"500-html", reply(500, "<html><body>Internal error</body></html>", "text/html"), true},
        {"not-an-image", reply(200, "<html><body>Moved</body></html>", "text/html"), true},
        {"huge", oversized, true},
        {"cut-short", cutShort, false},
        {"refused", std::nullopt, false},
        // A redirect the client does not follow.
        {"redirect-to-file", toFile, false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/img/fails-" + c.name;
        const bool served = c.behaviour.has_value();
        // Nothing listens on port 1: the connection is refused.
        std::string url = "http://127.0.0.1:1" + path;
        if (served) {
            svc().setBehaviour(path, *c.behaviour);
            url = svc().url(path);
        }
        // Downloads are counted by their start notifications, which also
        // reach an address where nothing listens.
        const std::size_t startsBefore = log_->count(kRMWebImageDownloadStartNotification);
        auto downloads = [&] {
            return log_->count(kRMWebImageDownloadStartNotification) - startsBefore;
        };
        // A marked address is fetched once and then skipped, so downloads stay at 1; any other
        // failure is fetched again each time, so attempt n has seen n downloads.
        for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
            auto requester = std::make_shared<Requester>();
            manager_->downloadWithURL(url, requester);
            ASSERT_TRUE(quiet());
            EXPECT_EQ(downloads(), c.markedFailed ? 1u : attempt);
            if (served) {
                // Where the service is used, its request count matches the downloads counted from
                // start notifications.
                EXPECT_EQ(requestsFor(path), downloads());
            }
            EXPECT_EQ(requester->answers(), 0u);
            EXPECT_EQ(manager_->waitingCount(), 0u);
            EXPECT_FALSE(cachedOnDisk(url));
        }
        // A marked address is listed once in failedURLs, however many requests asked for it.
        EXPECT_EQ(std::count(manager_->failedURLs().begin(), manager_->failedURLs().end(), url),
                  c.markedFailed ? 1 : 0);
        // Every start is matched by a stop, failures included.
        EXPECT_EQ(log_->count(kRMWebImageDownloadStartNotification),
                  log_->count(kRMWebImageDownloadStopNotification));
        if (!served) continue;

        // The address mends; a request that retries failed addresses finds
        // the image, and after it so does every request.
        serve(path, pngBytes(6, 6));
        auto retrying = std::make_shared<Requester>();
        // The third argument lets this request fetch an address marked failed.
        manager_->downloadWithURL(url, retrying, true);
        ASSERT_TRUE(runUntil([&] { return retrying->answers() == 1; }));
        // A marked address was asked once before, so the retry makes 2; any other was asked three
        // times, so it makes 4.
        EXPECT_EQ(requestsFor(path), c.markedFailed ? 2u : 4u);
        auto plain = std::make_shared<Requester>();
        manager_->downloadWithURL(url, plain);
        EXPECT_EQ(plain->answers(), 1u);
        // Success takes the address off the failed list; each earlier marked address has also
        // mended by now, so the list is empty.
        EXPECT_TRUE(manager_->failedURLs().empty());
    }
}

TEST_F(RMWebImageManagerTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Addresses with other schemes, plus a string that is no URL at all, must none of them be
    // fetched.
    auto addresses = service::hostile::foreignSchemeAddresses();
    addresses.push_back("no address");
    for (const std::string& url : addresses) {
        SCOPED_TRACE(url);
        auto requester = std::make_shared<Requester>();
        manager_->downloadWithURL(url, requester);
        ASSERT_TRUE(quiet());
        EXPECT_EQ(requester->answers(), 0u);
        EXPECT_EQ(manager_->waitingCount(), 0u);
    }
    // Not even a start notification was posted, so these are turned away before any download
    // begins.
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(RMWebImageManagerTest, TheLastRequesterToLeaveCancelsTheDownload) {
    // The reply for this path is held until releaseStalled.
    const std::string url = stall("/img/slow.png");
    auto a = std::make_shared<Requester>();
    auto b = std::make_shared<Requester>();
    manager_->downloadWithURL(url, a);
    manager_->downloadWithURL(url, b);
    // The second requester joins once its disk lookup has come back empty.
    ASSERT_TRUE(runUntil([&] { return svc().heldCount() == 1 && manager_->waitingCount() == 2; }));
    auto indicator = RMNetworkActivityIndicator::sharedActivityIndicator();
    // One shared download raises the indicator by one, not once per requester.
    EXPECT_EQ(indicator->counter(), 1u);

    // Cancelling one of two requesters leaves the download running for the other.
    manager_->cancelForDelegate(a.get());
    EXPECT_EQ(manager_->downloadCount(), 1u);
    EXPECT_EQ(log_->count(kRMWebImageDownloadStopNotification), 0u);

    // The last requester leaving cancels the download: the indicator drops to 0 and the stop
    // notification is posted.
    manager_->cancelForDelegate(b.get());
    EXPECT_EQ(manager_->downloadCount(), 0u);
    EXPECT_EQ(manager_->waitingCount(), 0u);
    EXPECT_EQ(indicator->counter(), 0u);
    EXPECT_EQ(log_->names(), (std::vector<std::string>{kRMWebImageDownloadStartNotification,
                                                       kRMWebImageDownloadStopNotification}));
    // Releasing the held reply after the cancel delivers nothing to anyone.
    svc().releaseStalled();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(a->answers() + b->answers(), 0u);
}

TEST_F(RMWebImageManagerTest, AnAnimatedGifArrivesAsItsFrames) {
    const std::string gif = gifBytes(3, 5, 5);
    const std::string url = serve("/img/anim.gif", gif, "image/gif");
    auto lists = std::make_shared<Requester>();
    auto still = std::make_shared<StillRequester>();
    manager_->downloadWithURL(url, lists);
    // StillRequester has no frame-list callback, so it receives the first frame as a still image.
    manager_->downloadWithURL(url, still);
    ASSERT_TRUE(runUntil([&] { return lists->answers() && !still->images.empty(); }));
    ASSERT_EQ(lists->frames.size(), 1u);
    EXPECT_TRUE(lists->images.empty());
    ASSERT_EQ(lists->frames[0].size(), 3u);
    // The still image is the very first frame object of the list, not a new decode.
    EXPECT_EQ(still->images[0], lists->frames[0][0]);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(testsupport::readFile(cache_->cachePathForKey(url)), gif);
    // The downloaded GIF is kept in the memory cache under its URL, and its bytes reach the disk
    // unchanged.
    EXPECT_TRUE(cache_->memCache().contains(url));
}

// The counter rises with each start and falls with each stop but never below 0; the indicator is
// visible while the counter is above 0.
TEST(RMNetworkActivityIndicatorTest, ShownWhileAnythingRuns) {
    RMNetworkActivityIndicator indicator;
    indicator.stopActivity();  // at 0 nothing changes
    EXPECT_EQ(indicator.counter(), 0u);
    for (int i = 0; i < 3; ++i) indicator.startActivity();
    EXPECT_TRUE(indicator.isNetworkActivityIndicatorVisible());
    indicator.stopActivity();
    indicator.stopActivity();
    EXPECT_TRUE(indicator.isNetworkActivityIndicatorVisible());
    indicator.stopActivity();
    EXPECT_FALSE(indicator.isNetworkActivityIndicatorVisible());
    indicator.stopActivity();
    EXPECT_EQ(indicator.counter(), 0u);
    indicator.startActivity();
    indicator.startActivity();
    // stopAllActivity sets the counter to 0 at once, however many starts were open.
    indicator.stopAllActivity();
    EXPECT_EQ(indicator.counter(), 0u);
    EXPECT_FALSE(indicator.isNetworkActivityIndicatorVisible());
}

}  // namespace
}  // namespace webimagetest
