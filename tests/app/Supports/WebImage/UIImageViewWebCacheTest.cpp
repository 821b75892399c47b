/*
 * Drives setImageWithURL on image views against images served by the test service. It checks what
 * each view shows at each stage and the order and objects of the loader's four notifications. It
 * also checks that views asking for one address share a single download, that memory-cache hits
 * show at once, how a GIF plays, and how a view reused for another address ends. Each test starts
 * from empty caches and waits on the main loop with runUntil, using the did-download count as its
 * completion signal. Served images differ in size from the 1x1 placeholder, so a size tells which
 * image a view holds.
 */
#include "app/Supports/WebImage/RMWebImageManager.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"
#include "tests/app/Supports/WebImage/WebImageFixture.h"
#include "tests/support/TestSupport.h"

namespace webimagetest {
namespace {

using UIImageViewWebCache::setImageWithURL;

class UIImageViewWebCacheTest : public WebImageTest {
  protected:
    // The base SetUp runs first, so the caches are empty before the log starts; the log is made
    // per test, so its counts begin at zero.
    void SetUp() override {
        WebImageTest::SetUp();
        log_ = NotificationLog::start();
        placeholder_ = stillImageWithData(toBytes(pngBytes(1, 1)));
    }
    static std::shared_ptr<ui::ImageView> makeView() {
        return std::make_shared<ui::ImageView>(ui::Rect{0, 0, 50, 50});
    }
    // True only when the view holds an image of exactly this size; a view with no image counts as
    // false.
    static bool shows(const std::shared_ptr<ui::ImageView>& view, graphics::Size size) {
        return view->image() && view->image()->size() == size;
    }
    std::size_t didDownloadCount() const { return log_->count(kImageViewImageDidDownload); }

    std::shared_ptr<NotificationLog> log_;
    graphics::ImagePtr placeholder_;
};

TEST_F(UIImageViewWebCacheTest, PlaceholderFirstThenTheImageWithItsNotifications) {
    const std::string url = serve("/img/cover.png", pngBytes(30, 40));
    auto view = makeView();
    setImageWithURL(view, url, placeholder_);
    // The placeholder is set before the loop ever runs, so it appears synchronously.
    EXPECT_EQ(view->image(), placeholder_);
    ASSERT_TRUE(runUntil([&] { return didDownloadCount() == 1; }));
    EXPECT_TRUE(shows(view, {30, 40}));

    const std::vector<std::string> expected = {
        kImageViewImageWillDownload, kRMWebImageDownloadStartNotification,
        kRMWebImageDownloadStopNotification, kImageViewImageDidDownload};
    EXPECT_EQ(log_->names(), expected);
    EXPECT_EQ(log_->entries()[0].object, view.get());
    // The download start notification carries no object, unlike the view's own will and did
    // notifications.
    EXPECT_EQ(log_->entries()[1].object, nullptr);
    EXPECT_EQ(log_->entries()[3].object, view.get());
}

TEST_F(UIImageViewWebCacheTest, TwoViewsOneDownloadThenAMemoryHit) {
    const std::string url = serve("/img/two.png", pngBytes(8, 9));
    auto first = makeView();
    auto second = makeView();
    setImageWithURL(first, url, placeholder_);
    // No placeholder here, so the second view stays empty until the shared download ends.
    setImageWithURL(second, url);
    EXPECT_EQ(second->image(), nullptr);
    ASSERT_TRUE(runUntil([&] { return didDownloadCount() == 2; }));
    EXPECT_EQ(first->image(), second->image());
    // One request and one start notification show that the second view joined the first download
    // rather than starting its own.
    EXPECT_EQ(requestsFor("/img/two.png"), 1u);
    EXPECT_EQ(log_->count(kRMWebImageDownloadStartNotification), 1u);

    auto third = makeView();
    setImageWithURL(third, url, placeholder_);
    EXPECT_EQ(third->image(), first->image());  // at once, from memory
    EXPECT_EQ(requestsFor("/img/two.png"), 1u);
}

TEST_F(UIImageViewWebCacheTest, AnEmptyAddressShowsThePlaceholderOnly) {
    auto view = makeView();
    setImageWithURL(view, "", placeholder_);
    EXPECT_EQ(view->image(), placeholder_);
    EXPECT_TRUE(log_->entries().empty());
    // An empty address queues nothing with the shared manager and posts none of the four
    // notifications.
    EXPECT_EQ(RMWebImageManager::sharedManager()->waitingCount(), 0u);
}

TEST_F(UIImageViewWebCacheTest, AGifPlaysItsFramesUntilTheNextLoad) {
    const std::string gif = serve("/img/spin.gif", gifBytes(4, 6, 6), "image/gif");
    const std::string png = serve("/img/after.png", pngBytes(7, 7));
    auto view = makeView();
    setImageWithURL(view, gif, placeholder_);
    ASSERT_TRUE(runUntil([&] { return didDownloadCount() == 1; }));
    ASSERT_EQ(view->animationImages().size(), 4u);
    EXPECT_EQ(view->image(), view->animationImages().front());
    // The view takes its duration from the decoded GIF, has a repeat count of 0, and starts
    // playing without any call from the test.
    EXPECT_DOUBLE_EQ(view->animationDuration(), 0.1);
    EXPECT_EQ(view->animationRepeatCount(), 0);
    EXPECT_TRUE(view->isAnimating());

    // A new load stops the animation and clears its frames at once, before the PNG arrives, and
    // shows the placeholder in the meantime.
    setImageWithURL(view, png, placeholder_);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_TRUE(view->animationImages().empty());
    EXPECT_EQ(view->image(), placeholder_);
    ASSERT_TRUE(runUntil([&] { return didDownloadCount() == 2; }));
    EXPECT_TRUE(shows(view, {7, 7}));
}

// A view reused for another address (a table cell) ends with the last
// address's image, whichever stage the earlier load had reached.
TEST_F(UIImageViewWebCacheTest, AReusedViewEndsWithTheLastAddressImage) {
    // The shared cache, used to plant images directly in memory or on disk.
    auto cache = RMImageCache::sharedImageCache();
    // This address is only ever stored in the memory cache, so it is answered from memory and
    // never reaches the service.
    const std::string last = "http://127.0.0.1:1/last-in-memory.png";
    struct Case {
        std::string name;
        std::function<std::string()> prepareFirst;
        bool firstFetched;
    };
    const std::vector<Case> cases = {
        {"downloading", [&] { return stall("/img/stalled.png"); }, true},
        {"reading from disk",
         [&] {
             // Only a file at the cache's path for this key exists, so the first load finds it on
             // disk and never requests it.
             const std::string url = svc().url("/img/on-disk.png");
             testsupport::writeFile(cache->cachePathForKey(url), pngBytes(2, 3));
             return url;
         },
         false},
        {"not yet looked up", [&] { return svc().url("/img/never.png"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        svc().clearRequests();
        // Stored again in each case, because SetUp does not run between the cases.
        cache->storeImage(stillImageWithData(toBytes(pngBytes(11, 12))), last, false);
        const std::string first = c.prepareFirst();
        auto view = makeView();
        // The notification log spans all cases, so counts are taken relative to this one.
        const std::size_t before = didDownloadCount();
        setImageWithURL(view, first, placeholder_);
        if (c.firstFetched) {
            // Waiting until the service holds the request ensures the first load has reached the
            // download stage before the view is reused.
            ASSERT_TRUE(runUntil([&] { return svc().heldCount() == 1; }));
        }
        setImageWithURL(view, last, placeholder_);
        EXPECT_TRUE(shows(view, {11, 12}));
        // Letting the held request finish and the caches settle gives the earlier load its chance
        // to overwrite the view; the next check shows it did not.
        svc().releaseStalled();
        ASSERT_TRUE(settle({cache}));
        EXPECT_TRUE(shows(view, {11, 12}));
        // One did-download notification in the whole case, not one per load.
        EXPECT_EQ(didDownloadCount(), before + 1);
        // Only the downloading case ever reached the service.
        EXPECT_EQ(svc().requests().size(), c.firstFetched ? 1u : 0u);
        // Drops the stall so the next case starts with no held paths.
        svc().clearBehaviours();
    }
}

}  // namespace
}  // namespace webimagetest
