// The book-list screen against the stand-in: cache first, pages on, the
// filter on the list id, and the cache of the next launch.

#include <gtest/gtest.h>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/Store/ZTBookListBooksViewController.h"
#include "app/Store/ZTReaderBookCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/Store/StoreScreenFixture.h"

namespace {

// Opens a book-list screen for one list id, waits until it shows a given number of books, then
// pulls its grid to check which pages are requested and how the refresh footer and header move
// between Loading and Normal. open() makes the list the manager's current selection before the
// screen is built. shows() polls until loading has ended, the cache overlay is gone and the count
// matches. The first test also opens the same list again after forgetMemoryState and expects no
// request. The second posts a load notification for another list id while a refresh is running.
constexpr const char* kBookListPath = "/i/books/booklistbooks.json";

class BookListScreen : public storescreen::StoreScreenTest {
  protected:
    // Sets the list as the manager's current selection before the screen exists, then gives the
    // same object to the screen and shows it. The returned pointer keeps the screen alive for the
    // caller's scope.
    std::shared_ptr<ZTBookListBooksViewController> open(const std::string& listId) {
        auto list = std::make_shared<ZTAPIBook>();
        list->setBookId(listId);
        list->setType(2);
        ZTBookListsManager::sharedManager().setCurrentSelectedBookList(list);
        auto screen = std::make_shared<ZTBookListBooksViewController>();
        screen->setBookList(list);
        show(screen);
        return screen;
    }
    // True once loading has stopped, no cache overlay is up and exactly books items are listed.
    // runUntil decides how long to wait, so false means the condition was never reached.
    bool shows(const ZTBookListBooksViewController& screen, std::size_t books) {
        return runUntil([&] {
            return !screen.isLoadingData() && !screen.cacheOverlay() &&
                   screen.booksArray().size() == books;
        });
    }
};

TEST_F(BookListScreen, LoadsFromAnEmptyCachePagesOnRefreshesAndReadsItsCacheNextTime) {
    {
        auto screen = open("5001");
        ASSERT_TRUE(shows(*screen, 3));
        ASSERT_TRUE(settle());
        // An empty cache leads to exactly one request, for page 0.
        EXPECT_EQ(pagesAsked(kBookListPath), std::vector<std::string>{"0"});
        auto cell = std::dynamic_pointer_cast<ZTReaderBookCell>(
            screen->booksCollectionView()->cellForItemAtIndex(0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), "唐诗选");
        EXPECT_TRUE(coversLoaded(*screen->booksCollectionView()));
        screenshot("store-booklist-portrait");

        auto& grid = *screen->booksCollectionView();
        // Past the end by 66 points: the next page, ⌈3 / 24⌉ = 1.
        pullAndRelease(grid, grid.contentSize().height - grid.bounds().height() + 66);
        // The pull alone starts loading and puts the footer in Loading. settle() lets the reply
        // arrive, after which both are back to Normal.
        EXPECT_TRUE(screen->isLoadingData());
        EXPECT_EQ(screen->refreshFooterView()->state(), ui::PullRefreshState::Loading);
        ASSERT_TRUE(settle());
        EXPECT_FALSE(screen->isLoadingData());
        EXPECT_EQ(screen->refreshFooterView()->state(), ui::PullRefreshState::Normal);

        // A pull of 70 points above the top reloads from page 0, so the recorded pages read 0, 1,
        // 0 and the list again holds 3 books.
        pullAndRelease(grid, -70);
        EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Loading);
        EXPECT_EQ(screen->refreshHeaderView()->statusLabel()->text(), "正在加载...");
        ASSERT_TRUE(settle());
        EXPECT_EQ(pagesAsked(kBookListPath), (std::vector<std::string>{"0", "1", "0"}));
        EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Normal);
        EXPECT_EQ(screen->booksArray().size(), 3u);
    }
    // Leaving the block drops the first screen. forgetMemoryState clears in-memory state, and
    // clearing the request log makes the zero count below measure only the second open.
    settle();
    forgetMemoryState();
    service().clearRequests();
    auto again = open("5001");
    ASSERT_TRUE(shows(*again, 3));
    EXPECT_EQ(requestCount(kBookListPath), 0u);
}

TEST_F(BookListScreen, IgnoresTheNotificationsOfAnotherList) {
    auto screen = open("5002");
    ASSERT_TRUE(shows(*screen, 2));
    ASSERT_TRUE(settle());
    auto& grid = *screen->booksCollectionView();
    // The header refresh leaves the screen loading, so the notification for list 5001 arrives
    // while the 5002 request is still outstanding.
    pullAndRelease(grid, -70);
    ASSERT_TRUE(screen->isLoadingData());
    // A late reply for the list the user left.
    foundation::NotificationCenter::defaultCenter().post("kBookListBooksLoadNotification", nullptr,
                                                         {{"booklistid", "5001"}});
    // The other list's id is ignored: loading and the header's Loading state hold until the real
    // reply settles, and 2 books remain.
    EXPECT_TRUE(screen->isLoadingData());
    EXPECT_EQ(screen->refreshHeaderView()->state(), ui::PullRefreshState::Loading);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(screen->isLoadingData());
    EXPECT_EQ(screen->booksArray().size(), 2u);
}

}  // namespace
