// The store home against the stand-in: first load behind its overlay, the
// banner's rotation on the manual clock, banner taps, the two
// recommendation lists, paging and rotation.

#include <gtest/gtest.h>

#include "app/Application/Shell/ZTTabBarController.h"
#include "app/DataProvider/ZTBookListsManager.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "app/Store/ZTBookListBooksViewController.h"
#include "app/Store/ZTBookStoreViewController.h"
#include "app/Store/ZTRecommendBookListCell.h"
#include "app/Store/ZTStoreControllers.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/Store/StoreScreenFixture.h"

namespace {

// The three service paths the home screen asks for; pagesAsked reads the "pi" field of each
// request on the latest and classic paths, and the focus path fills the banner with one request
// per load.
constexpr const char* kLatest = "/i/books/getlatestbook.json";
constexpr const char* kClassic = "/i/books/getrecommend.json";
constexpr const char* kFocus = "/i/books/focusrecommend.json";

// Each test builds its own home screen through open() and keeps the screen and its navigation
// controller, so it can tap through the screen and read what was pushed.
class StoreHome : public storescreen::StoreScreenTest {
  protected:
    void open() {
        screen = std::make_shared<ZTBookStoreViewController>();
        navigation = show(screen);
        // Loading is over only when the HUD has left its superview and the screen reports no load;
        // settle then lets the remaining replies and cover downloads finish before the test reads
        // anything.
        ASSERT_TRUE(
            runUntil([&] { return !screen->hud()->superview() && !screen->isLoadingData(); }));
        ASSERT_TRUE(settle());
    }
    // The banner's current page, as the banner works it out from its content offset.
    std::uint32_t page() const { return screen->focusBanner()->currentPage(); }
    // Touches a tab of the segment as a finger would.
    void touchTab(int index) {
        // Sending TouchUpInside runs the segment item's own action, so the segment delegate path
        // runs as it does for a finger; settle lets the request and reload it starts finish.
        screen->segmentControl()->segments()[index]->sendActionsForControlEvents(ui::TouchUpInside);
        ASSERT_TRUE(settle());
    }

    std::shared_ptr<ZTBookStoreViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

// The catalogue gives 3 banner items and 6 latest books, the first with id 1006, all from one
// focus request and page "0" of the latest list.
TEST_F(StoreHome, FirstLoadShowsTheBannerAndTheLatestBooksAndPagesOn) {
    open();
    EXPECT_EQ(requestCount(kFocus), 1u);
    EXPECT_EQ(pagesAsked(kLatest), std::vector<std::string>{"0"});
    EXPECT_EQ(screen->focusArray().size(), 3u);
    EXPECT_FALSE(screen->segmentControl()->isHidden());
    ASSERT_EQ(screen->booksArray().size(), 6u);
    EXPECT_EQ(screen->booksArray()[0]->bookId(), "1006");
    EXPECT_TRUE(coversLoaded(*screen->recommendGridView()));
    // The banner cell's image can arrive after the grid covers, so it is polled for separately
    // before the screenshot.
    ASSERT_TRUE(runUntil([&] {
        auto cell = std::dynamic_pointer_cast<ZTRecommendBookListCell>(
            screen->focusBanner()->cellAtIndex(0));
        return cell && cell->imageView()->image();
    }));
    screenshot("store-home-portrait");

    auto& grid = *screen->recommendGridView();
    // The bottom edge is content height minus visible height; 70 beyond it passes the 65-point
    // footer threshold, so release asks page "1". The pull to -70 below then passes the header
    // threshold and asks page "0" again.
    pullAndRelease(grid, grid.contentSize().height - grid.bounds().height() + 70);
    ASSERT_TRUE(settle());
    pullAndRelease(grid, -70);
    ASSERT_TRUE(settle());
    // After page "0" is reloaded, the list holds the 6 books of page "0" again, not the pages
    // gathered before.
    EXPECT_EQ(pagesAsked(kLatest), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_FALSE(screen->isLoadingData());
    EXPECT_EQ(screen->booksArray().size(), 6u);
}

TEST_F(StoreHome, BannerAdvancesEverySixSecondsAndWraps) {
    open();
    ASSERT_EQ(page(), 0u);
    std::vector<std::uint32_t> pages;
    for (int step = 0; step < 4; ++step) {
        // With 3 banner items, one kBannerInterval per step moves the page 1, 2, then wraps to 0,
        // then 1.
        advance(ZTBookStoreViewController::kBannerInterval);
        pages.push_back(page());
    }
    EXPECT_EQ(pages, (std::vector<std::uint32_t>{1, 2, 0, 1}));
    // A user's move is where the next step continues from.
    advance(1);
    screen->focusBanner()->setContentOffset({2 * screen->focusBanner()->frame().width(), 0});
    ASSERT_EQ(page(), 2u);
    // Together with advance(1) above, this completes one interval since the last step; the step
    // starts from the user's page 2 and wraps to 0, where continuing from the timer's own page 1
    // would have given 2.
    advance(ZTBookStoreViewController::kBannerInterval - 1);
    EXPECT_EQ(page(), 0u);
    // A screen that goes away stops its timer.
    screen->viewWillDisappear(false);
    EXPECT_FALSE(screen->hotBannerTimer()->isValid());
}

TEST_F(StoreHome, BannerItemOfAnotherTypeOpensItsBookList) {
    open();
    // In the catalogue, banner item 1 has type 2.
    ASSERT_EQ(screen->focusArray()[1]->type(), 2);
    // Selecting it pushes a book-list screen for that item and makes it the shared manager's
    // current list; the list's 3 books arrive later, so their count is polled.
    screen->collectionViewDidSelectItemAtIndex(*screen->focusBanner(), 1);
    auto list =
        std::dynamic_pointer_cast<ZTBookListBooksViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->bookList(), screen->focusArray()[1]);
    EXPECT_EQ(ZTBookListsManager::sharedManager().currentSelectedBookList(), list->bookList());
    ASSERT_TRUE(runUntil([&] { return list->booksArray().size() == 3; }));
}

// A banner item of type 1 and a book of the grid are store books: each opens
// its detail page on the store's navigation controller.
TEST_F(StoreHome, BannerBooksAndGridBooksOpenTheirDetailPage) {
    // book stays at size() when no banner item has type 1, which ASSERT_LT then reports; when
    // several do, the last one is used.
    open();
    std::size_t book = screen->focusArray().size();
    for (std::size_t i = 0; i < screen->focusArray().size(); ++i)
        if (screen->focusArray()[i]->type() == 1) book = i;
    ASSERT_LT(book, screen->focusArray().size()) << "the catalogue has a banner book";
    screen->collectionViewDidSelectItemAtIndex(*screen->focusBanner(), book);
    // The manual clock is moved a second before the top controller is read, as after the pop
    // below.
    advance(1);
    auto detail =
        std::dynamic_pointer_cast<ZTBookDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->book(), screen->focusArray()[book]);
    // The pop without animation puts the home back on top, so the grid tap below pushes onto the
    // same stack.
    navigation->popViewController(false);
    advance(1);

    ASSERT_FALSE(screen->booksArray().empty());
    screen->didSelectItemAtIndex(*screen->recommendGridView(), 0);
    advance(1);
    detail = std::dynamic_pointer_cast<ZTBookDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->book(), screen->booksArray()[0]);
}

TEST_F(StoreHome, TheSegmentChoosesTheListAndIgnoresRepliesForTheOther) {
    open();
    touchTab(1);
    // Tab 1 asks page "0" of the classic path and shows its 4 books, the first with id 1003.
    EXPECT_EQ(pagesAsked(kClassic), std::vector<std::string>{"0"});
    ASSERT_EQ(screen->booksArray().size(), 4u);
    EXPECT_EQ(screen->booksArray()[0]->bookId(), "1003");
    // A late page of the latest list changes nothing now.
    foundation::NotificationCenter::defaultCenter().post("kLatestBooksLoadNotification");
    // The post carries no userInfo, and the classic books stay: a latest-list notification is not
    // taken while tab 1 is shown.
    EXPECT_EQ(screen->booksArray().size(), 4u);
    EXPECT_EQ(screen->booksArray()[0]->bookId(), "1003");
    // A second touch on the shown tab asks for its first page again.
    touchTab(1);
    EXPECT_EQ(pagesAsked(kClassic), (std::vector<std::string>{"0", "0"}));
    auto& grid = *screen->recommendGridView();
    // 70 past the bottom edge asks page "1", the next page index for 4 shown books: 4 over 24,
    // rounded up, is 1.
    pullAndRelease(grid, grid.contentSize().height - grid.bounds().height() + 70);
    ASSERT_TRUE(settle());
    EXPECT_EQ(pagesAsked(kClassic), (std::vector<std::string>{"0", "0", "1"}));
}

TEST_F(StoreHome, RotationRelaysTheHomeAndKeepsTheBannerPage) {
    open();
    // One interval puts the banner on page 1, and both rotations below must keep that page.
    advance(ZTBookStoreViewController::kBannerInterval);
    ASSERT_EQ(page(), 1u);
    host->rotate(ui::InterfaceOrientation::LandscapeRight, false);
    advance(1);
    EXPECT_EQ(screen->contentView()->frame(), ui::Rect(0, 43, 1024, 674));
    EXPECT_EQ(screen->recommendGridView()->frame(), ui::Rect(0, 0, 1024, 674));
    EXPECT_EQ(screen->focusBanner()->frame(), ui::Rect(0, 0, 1024, 348));
    // The segment is centred across the window (1024 / 2 = 512) and 35 below the banner's bottom
    // (348 + 35 = 383); in portrait below, 768 / 2 = 384 and 262 + 35 = 297. The grid header is 60
    // taller than the banner (348 + 60 = 408).
    EXPECT_EQ(screen->segmentControl()->center(), (ui::Point{512, 383}));
    EXPECT_EQ(screen->recommendGridView()->gridHeaderView()->frame().height(), 408);
    EXPECT_EQ(screen->recommendGridView()->numberOfColumns(), 3u);
    EXPECT_EQ(page(), 1u);
    EXPECT_TRUE(coversLoaded(*screen->recommendGridView()));
    screenshot("store-home-landscape");
    host->rotate(ui::InterfaceOrientation::Portrait, false);
    advance(1);
    EXPECT_EQ(screen->focusBanner()->frame(), ui::Rect(0, 0, 768, 262));
    EXPECT_EQ(screen->segmentControl()->center(), (ui::Point{384, 297}));
    EXPECT_EQ(page(), 1u);
}

// The store opened while the tablet lies on its side: nothing rotates
// afterwards to place its tab bar, so it must be placed for landscape at once.
TEST_F(StoreHome, OpenedInLandscapeItsTabButtonsSitAtTheLandscapePlaces) {
    registerStoreControllers();
    // The rotation comes before the tab bar controller exists, so only its first layout pass can
    // place the buttons.
    host->rotate(ui::InterfaceOrientation::LandscapeLeft, false);
    auto store = ZTTabBarController::makeStore();
    ui::ViewController::setRootViewController(*window, store);
    window->layoutPass();
    // The store's first tab holds a navigation controller, whose top controller must be the home.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(store->viewControllers().at(0));
    auto home = std::dynamic_pointer_cast<ZTBookStoreViewController>(nav->topViewController());
    ASSERT_TRUE(home);
    ASSERT_TRUE(runUntil([&] { return !home->hud()->superview() && !home->isLoadingData(); }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(coversLoaded(*home->recommendGridView()));
    // In landscape the four tab buttons sit 128 apart; after the turn to portrait the first moves
    // to x 105.
    const ui::Float landscapeX[] = {260, 388, 516, 644};
    for (int i = 0; i < 4; ++i) {
        auto* button = store->tabButton(ZTTabBarController::kFirstButtonTag + i);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->frame().x(), landscapeX[i]) << i;
    }
    EXPECT_EQ(home->focusBanner()->frame(), ui::Rect(0, 0, 1024, 348));
    screenshot("store-home-opened-in-landscape");
    host->rotate(ui::InterfaceOrientation::Portrait, false);
    EXPECT_EQ(store->tabButton(ZTTabBarController::kFirstButtonTag)->frame().x(), 105);
}

TEST_F(StoreHome, AFailedFirstPageStillShowsTheListOfAnEarlierRun) {
    open();
    // The screen and its navigation controller are released and the managers' memory is dropped,
    // as on a new launch; the list of the earlier run survives outside that memory.
    screen.reset();
    navigation.reset();
    forgetMemoryState();
    service().clearRequests();
    // From here every request on the latest path fails with status 500.
    service().setBehaviour(kLatest, {.status = 500});
    open();
    EXPECT_EQ(requestCount(kLatest), 1u);
    // The one failed request still leaves the 6 books of the earlier run on screen.
    EXPECT_EQ(screen->booksArray().size(), 6u);
}

}  // namespace
