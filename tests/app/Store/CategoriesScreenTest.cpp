// The categories screen against the stand-in: the first sub-category on
// opening, choosing rows, paging, the filter on "tagid", the empty tree
// and the cache of the next launch.

#include <gtest/gtest.h>

#include "app/DataProvider/ZTTagManager.h"
#include "app/Store/ZTClassificationViewController.h"
#include "app/Store/ZTMainTableCell.h"
#include "app/Store/ZTSubTableCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/Store/StoreScreenFixture.h"

namespace {

// Drives the classification screen through a fixture. loadTree fetches the tag tree through
// ZTTagManager and clears the request log. open builds and shows the screen and waits for shown();
// choose selects a row in either table and waits again. tagsAsked reads the requests to the tags
// path back as "tagid/pi" pairs, so each test can check which category and page was fetched. The
// tests cover opening on an empty cache with paging and rotation, choosing rows with a late
// notification, a second launch read from cache, and a pull-down on an empty tree.
constexpr const char* kTagsPath = "/i/books/gettags.json";

class Categories : public storescreen::StoreScreenTest {
  protected:
    // Requires exactly three top-level tags. The request log is cleared so later checks see only
    // the screen's own book requests.
    void loadTree() {
        ZTTagManager::sharedManager().updateTagsList();
        ASSERT_TRUE(settle());
        ASSERT_EQ(ZTTagManager::sharedManager().tags().size(), 3u);
        service().clearRequests();
    }
    void open() {
        screen = std::make_shared<ZTClassificationViewController>();
        show(screen);
        ASSERT_TRUE(shown());
    }
    // Both must succeed: the overlay and loading must end, and then settle() must return true.
    bool shown() {
        return runUntil([&] { return !screen->cacheOverlay() && !screen->isLoadingData(); }) &&
               settle();
    }
    // Calls the screen's selection handler directly, as a table delegate would, for the given row
    // in section 0.
    void choose(ui::TableView& table, int row) {
        screen->didSelectRowAtIndexPath(table, ui::IndexPath::forRow(row, 0));
        ASSERT_TRUE(shown());
    }
    // Missing fields print as "(none)" so an absent tag or page shows in the comparison. For
    // example, a request with tagid 11 and pi 0 reads "11/0".
    std::vector<std::string> tagsAsked() const {
        std::vector<std::string> tags;
        for (const auto& request : service().requests(kTagsPath))
            tags.push_back(request.field("tagid").value_or("(none)") + "/" +
                           request.field("pi").value_or("(none)"));
        return tags;
    }

    std::shared_ptr<ZTClassificationViewController> screen;
};

TEST_F(Categories, OpensOnTheFirstSubCategoryFromAnEmptyCacheAndPagesOn) {
    loadTree();
    // Built by hand rather than through open(), so the header can be seen in Loading before the
    // first load finishes.
    screen = std::make_shared<ZTClassificationViewController>();
    show(screen);
    // The empty cache pulls the header down by itself.
    ASSERT_TRUE(runUntil([&] { return !screen->cacheOverlay(); }));
    EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Loading);
    ASSERT_TRUE(shown());
    // With nothing cached, the screen picks the first sub-category of the first category, tag 11,
    // and asks for its page 0.
    EXPECT_EQ(screen->currentTag()->tagid(), "11");
    EXPECT_EQ(tagsAsked(), std::vector<std::string>{"11/0"});
    ASSERT_EQ(screen->booksArray().size(), 3u);
    EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Normal);
    EXPECT_EQ(screen->mainTable()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->secondaryTable()->numberOfRowsInSection(0), 2);
    auto firstMain = std::dynamic_pointer_cast<ZTMainTableCell>(
        screen->cellForRowAtIndexPath(*screen->mainTable(), ui::IndexPath::forRow(0, 0)));
    auto firstSub = std::dynamic_pointer_cast<ZTSubTableCell>(
        screen->cellForRowAtIndexPath(*screen->secondaryTable(), ui::IndexPath::forRow(0, 0)));
    EXPECT_TRUE(firstMain->isChosen());
    EXPECT_EQ(firstMain->textLabel()->text(), "古典诗词");
    EXPECT_TRUE(firstSub->isChosen());
    EXPECT_EQ(firstSub->textLabel()->text(), "唐诗 (3)");
    EXPECT_TRUE(coversLoaded(*screen->booksTableView()));
    screenshot("store-categories-portrait");

    auto& grid = *screen->booksTableView();
    // Pulling 70 points past the bottom asks for the next page, pi 1, of the same tag.
    pullAndRelease(grid, grid.contentSize().height - grid.bounds().height() + 70);
    ASSERT_TRUE(shown());
    EXPECT_EQ(tagsAsked(), (std::vector<std::string>{"11/0", "11/1"}));

    // The rotation is not animated, and advance(1) lets layout run before the landscape frames are
    // checked.
    host->rotate(ui::InterfaceOrientation::LandscapeRight, false);
    advance(1);
    EXPECT_EQ(grid.frame(), ui::Rect(320, 43, 704, 674));
    EXPECT_EQ(screen->mainTable()->frame(), ui::Rect(0, 43, 161, 626));
    EXPECT_TRUE(coversLoaded(grid));
    screenshot("store-categories-landscape");
}

TEST_F(Categories, ChoosingRowsLoadsTheirBooksAndLateRepliesAreIgnored) {
    loadTree();
    open();
    // The chosen first-level row again: nothing.
    choose(*screen->mainTable(), 0);
    EXPECT_EQ(tagsAsked(), std::vector<std::string>{"11/0"});
    // The chosen sub-category again: its cache, through the overlay.
    choose(*screen->secondaryTable(), 0);
    EXPECT_EQ(tagsAsked(), std::vector<std::string>{"11/0"});
    EXPECT_EQ(screen->booksArray().size(), 3u);
    // Choosing the second sub-category switches to tag 12, marks index 1 and asks for its page 0.
    choose(*screen->secondaryTable(), 1);
    EXPECT_EQ(screen->currentTag()->tagid(), "12");
    EXPECT_EQ(screen->currentSubIndex(), 1);
    // A category without sub-categories shows its own books.
    choose(*screen->mainTable(), 2);
    EXPECT_EQ(screen->currentTag()->tagid(), "3");
    EXPECT_EQ(screen->currentSubIndex(), 0);
    EXPECT_EQ(screen->secondaryTable()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(tagsAsked(), (std::vector<std::string>{"11/0", "12/0", "3/0"}));
    // The count is kept so the check can show that the tag-11 notification below leaves the list
    // untouched and does not restart loading.
    const auto shownBooks = screen->booksArray().size();
    foundation::NotificationCenter::defaultCenter().post("kTagBooksLoadNotification", nullptr,
                                                         {{"tagid", "11"}});
    EXPECT_EQ(screen->booksArray().size(), shownBooks);
    EXPECT_FALSE(screen->isLoadingData());
}

TEST_F(Categories, TheNextLaunchReadsTheCacheWithoutARequest) {
    loadTree();
    open();
    ASSERT_EQ(screen->booksArray().size(), 3u);
    // Releasing the screen and forgetting memory state leaves only what was persisted. The second
    // open reads that with no tag request.
    screen.reset();
    forgetMemoryState();
    loadTree();
    open();
    EXPECT_EQ(screen->booksArray().size(), 3u);
    EXPECT_EQ(requestCount(kTagsPath), 0u);
}

TEST_F(Categories, APullDownOnAnEmptyTreeLeavesNoLoadingHeader) {
    // No loadTree here, so the screen opens with an empty tag list.
    open();
    EXPECT_TRUE(screen->tagsArray().empty());
    EXPECT_EQ(screen->mainTable()->numberOfRowsInSection(0), 0);
    // With no tag to load, the pull is dropped. No request is made, and the header returns to its
    // idle state and idle text.
    pullAndRelease(*screen->booksTableView(), -70);
    EXPECT_FALSE(screen->isLoadingData());
    EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Normal);
    EXPECT_EQ(screen->refreshHeaderView()->statusLabel()->text(), "下拉刷新...");
    EXPECT_EQ(requestCount(kTagsPath), 0u);
}

}  // namespace
