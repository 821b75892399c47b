// The rankings screen against the stand-in: the overall ranking, the tabs,
// the filter on "cid", separate caches from categories of the same id, and
// the cache of the next launch.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/Store/ZTRankViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "tests/app/Store/StoreScreenFixture.h"

namespace {

constexpr const char* kRankingPath = "/i/books/topbooks.json";

class Rankings : public storescreen::StoreScreenTest {
  protected:
    void open() {
        screen = std::make_shared<ZTRankViewController>();
        show(screen);
        ASSERT_TRUE(shown());
    }
    // Ready means the cache overlay is gone, nothing is loading and all requests have settled.
    bool shown() {
        return runUntil([&] { return !screen->cacheOverlay() && !screen->isLoadingData(); }) &&
               settle();
    }
    void touchTab(int index) {
        // Simulates a touch by sending TouchUpInside to the segment at that index.
        screen->categorySegment()->segments()[index]->sendActionsForControlEvents(
            ui::TouchUpInside);
        ASSERT_TRUE(shown());
    }
    std::vector<std::string> cidsAsked() const {
        std::vector<std::string> cids;
        for (const auto& request : service().requests(kRankingPath))
            cids.push_back(request.field("cid").value_or("(none)"));
        return cids;
    }

    std::shared_ptr<ZTRankViewController> screen;
};

TEST_F(Rankings, TheOverallRankingShowsItsBooksAndItsCacheServesTheNextLaunch) {
    open();
    // The overall ranking is the default tab. It is asked for without "cid", at page 0.
    ASSERT_EQ(screen->currentTag()->tagid(), "totalRank");
    EXPECT_EQ(cidsAsked(), std::vector<std::string>{"(none)"});
    EXPECT_EQ(pagesAsked(kRankingPath), std::vector<std::string>{"0"});
    ASSERT_EQ(screen->booksArray().size(), 6u);
    EXPECT_EQ(screen->booksArray()[0]->bookId(), "1001");
    // Loading writes the ranking's cache file into the sandbox's documents folder. A later launch
    // reads it back.
    EXPECT_TRUE(
        std::filesystem::exists(foundation::Sandbox::documents() + "/tag_totalRank_3.plist"));
    EXPECT_EQ(screen->categorySegment()->segments().size(), 4u);
    EXPECT_TRUE(coversLoaded(*screen->booksGridView()));
    screenshot("store-rankings-portrait");
    host->rotate(ui::InterfaceOrientation::LandscapeLeft, false);
    advance(1);
    // In landscape, the grid fills the 1024-point width below the segment, and the segment is
    // centred at x 512.
    EXPECT_EQ(screen->booksGridView()->frame(), ui::Rect(0, 43, 1024, 674));
    EXPECT_EQ(screen->categorySegment()->center().x, 512);
    EXPECT_TRUE(coversLoaded(*screen->booksGridView()));
    screenshot("store-rankings-landscape");
    host->rotate(ui::InterfaceOrientation::Portrait, false);

    // A pull-down asks again for the same ranking.
    pullAndRelease(*screen->booksGridView(), -70);
    EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Loading);
    ASSERT_TRUE(settle());
    EXPECT_EQ(cidsAsked(), (std::vector<std::string>{"(none)", "(none)"}));
    EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Normal);

    // Dropping the screen and the in-memory state, then clearing the request log, stands in for a
    // new launch. The 6 books must then come from the cache file with no request.
    screen.reset();
    forgetMemoryState();
    service().clearRequests();
    open();
    EXPECT_EQ(screen->booksArray().size(), 6u);
    EXPECT_EQ(requestCount(kRankingPath), 0u);
}

TEST_F(Rankings, TabsChooseTheRankingAndLateRepliesOfAnotherAreIgnored) {
    open();
    touchTab(1);
    ASSERT_EQ(screen->currentTag()->tagid(), "hot");
    EXPECT_EQ(cidsAsked(), (std::vector<std::string>{"(none)", "hot"}));
    ASSERT_EQ(screen->booksArray().size(), 3u);
    EXPECT_EQ(ZTTagManager::sharedManager().currentSelectedTag(), screen->currentTag());
    // The overall ranking's reply arriving now changes nothing.
    foundation::NotificationCenter::defaultCenter().post("kRankingBooksLoadNotification", nullptr,
                                                         {{"cid", "totalRank"}});
    EXPECT_EQ(screen->booksArray().size(), 3u);
    // Back to the first tab: its cache, no request.
    touchTab(0);
    EXPECT_EQ(screen->booksArray().size(), 6u);
    EXPECT_EQ(requestCount(kRankingPath), 2u);
}

TEST_F(Rankings, ARankingAndACategoryWithTheSameIdKeepSeparateCaches) {
    // A category with the id "hot" is given one cached book before the screen opens.
    auto category = std::make_shared<ZTTag>();
    category->setTagid("hot");
    category->setTagname("热门");
    ZTTagManager::sharedManager().setTags({category});
    auto only = std::make_shared<ZTAPIBook>();
    only->setBookId("9");
    ZTBooksManager::sharedManager().saveTag(category, {only});
    open();
    touchTab(1);
    EXPECT_EQ(screen->booksArray().size(), 3u);
    // The "hot" ranking shows its 3 books, and the category's cache still holds its 1. The two are
    // kept apart even though they share an id.
    EXPECT_EQ(ZTBooksManager::sharedManager().getTagBooks(category)->size(), 1u);
}

}  // namespace
