// The whole application as a reader uses it, started through the
// application delegate's real launch in the headless host against the
// stand-in service: the shelf with the imported sample books, reading and
// the place kept across a restart, the store's screens, a download that
// opens from the shelf, accounts, a comment, feedback and the personal
// centre. Every screen passed is saved to ZT_SCREENSHOT_DIR when that is set.

#include <gtest/gtest.h>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/Shell/ZTTabBarController.h"
#include "app/Application/ZTAboutViewController.h"
#include "app/Application/ZTAppDelegate.h"
#include "app/Application/ZTSettingsViewController.h"
#include "app/Books/ZTBOOKM.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"
#include "app/Reader/ZTBookReadC.h"
#include "app/Reader/ZTBookReadV.h"
#include "app/Reader/ZTPageView.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "app/Store/ZTBookStoreViewController.h"
#include "app/Store/ZTClassificationViewController.h"
#include "app/Store/ZTCommendViewController.h"
#include "app/Store/ZTFeedbackViewController.h"
#include "app/Store/ZTPersonalCenterController.h"
#include "app/Store/ZTRankViewController.h"
#include "app/Store/ZTReaderBookCell.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/host/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "tests/app/Application/ApplicationFixture.h"
#include "tests/support/StoreData.h"

namespace {

class ApplicationRoad : public appfixture::ApplicationTest {
  protected:
    // State left in the shared managers by an earlier test in the same process is dropped before
    // this test starts.
    ApplicationRoad() { forgetProcessState(); }
    ~ApplicationRoad() override {
        quit();
        // Clears the book page's static shelf presenter, so the next test does not start with one
        // left from this test.
        ZTBookDetailViewController::setShelfPresenter(nullptr);
        forgetProcessState();
    }

    // What a new process would not have: the shared managers' memory of
    // another sandbox, read again from this one's files.
    static void forgetProcessState() {
        // Settings and theme are read again from this sandbox's files.
        ZTBOOKM::shared().loadGlobalSettings();
        ZTBOOKM::shared().loadGlobalTheme();
        // A freshly built manager reads the shelf from disk, and its list replaces what the shared
        // manager holds in memory.
        const ZTBookshelfManager fromDisk;
        ZTBookshelfManager::sharedManager().setBookList(fromDisk.localBookList());
        testsupport::forgetStoreMemoryState();
    }

    // Starts the application as the program does and waits for the shelf,
    // with the first-run import (when there is one) done.
    void launch() {
        launchApplication();
        // Both must exist before the wait below dereferences shelf().
        ASSERT_TRUE(shell() && shelf());
        // The longer limit leaves room for the first-run import of the sample books.
        ASSERT_TRUE(runUntil([&] { return !shelf()->isImportingDefaultBooks(); }, 60));
        ASSERT_TRUE(settle());
        advance(0.5);
    }
    // The process ends through its life cycle; the next launch reads its files.
    void restart() {
        // State is forgotten only after quit, so whatever the terminating application wrote is
        // what the next launch reads.
        quit();
        forgetProcessState();
        launch();
    }
    void quit() {
        if (!delegate) return;
        // Terminating through the application's life cycle gives it the chance to save state
        // before the windows close and the singleton is reset.
        host::Application::shared().terminate();
        closeEverything();
        host::Application::shared().reset();
        delegate.reset();
        // Dropping the delegate and window lets the old application's objects go before the next
        // launch.
        window.reset();
    }

    std::shared_ptr<ui::NavigationController> rootNavigation() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            ui::ViewController::rootViewController(*delegate->window()));
    }
    // The shell's controllers sit at fixed indices: shelf 0, personal centre 1, settings 2; the
    // selectedIndex checks in the tests match these.
    std::shared_ptr<ZTBookshelfViewController> shelf() const {
        return std::dynamic_pointer_cast<ZTBookshelfViewController>(
            shell()->viewControllers().at(0));
    }
    std::shared_ptr<ZTPersonalCenterController> personalCentre() const {
        return std::dynamic_pointer_cast<ZTPersonalCenterController>(
            shell()->viewControllers().at(1));
    }
    std::shared_ptr<ZTSettingsViewController> settings() const {
        return std::dynamic_pointer_cast<ZTSettingsViewController>(
            shell()->viewControllers().at(2));
    }
    std::shared_ptr<ZTBookReadC> reader() const {
        // Null whenever the top of the root navigation is not a reader.
        return std::dynamic_pointer_cast<ZTBookReadC>(rootNavigation()->topViewController());
    }
    std::shared_ptr<ZTTabBarController> store() const {
        // The store is presented over the root navigation, so it is null once dismissed.
        return std::dynamic_pointer_cast<ZTTabBarController>(
            rootNavigation()->presentedViewController());
    }
    // The screen at the top of the store's tab.
    template <class T>
    std::shared_ptr<T> storeTop(int tab) const {
        auto nav =
            std::dynamic_pointer_cast<ui::NavigationController>(store()->viewControllers().at(tab));
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }
    // The controller presented last, over everything else; null when none.
    std::shared_ptr<ui::ViewController> topPresented() const {
        std::shared_ptr<ui::ViewController> top;
        // Follows the presented chain to its end, so the result is the last one presented.
        for (auto c = rootNavigation()->presentedViewController(); c;
             c = c->presentedViewController())
            top = c;
        return top;
    }
    // The screen inside the form sheet on top, or null.
    template <class T>
    std::shared_ptr<T> sheet() const {
        // The top presentation must be a navigation controller; its bottom screen is returned.
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(topPresented());
        if (!nav || nav->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<T>(nav->viewControllers().front());
    }
    void pressSideBar(int tag) {
        auto* button = shell()->sideBarButton(tag);
        ASSERT_TRUE(button);
        // Opens the side bar first when it is not shown, so the button can be tapped.
        if (!shell()->bShowSlideController()) tapView(*shell()->slideButton());
        advance(0.5);
        tapView(*button);
        advance(1);
    }
    // Opens the book at the shelf's index with a tap and waits for its first page.
    std::shared_ptr<ZTBookReadC> openFromShelf(int index) {
        auto view = shelf()->shelfView()->bookViewAtIndex(index);
        // Null when the shelf has no book view at that index.
        if (!view) return nullptr;
        tapView(*view);
        return waitForReader();
    }
    std::shared_ptr<ZTBookReadC> waitForReader() {
        const bool shown = runUntil(
            [&] {
                auto r = reader();
                // The reader counts as ready only once its progress slider is enabled.
                return r && r->readView() && r->readView()->progressSlider()->isEnabled();
            },
            60);
        if (!shown) return nullptr;
        // Lets the opening transition finish before the caller looks at the page.
        advance(1.5);
        return reader();
    }
    int shelfIndexOf(const std::string& name) const {
        const auto& books = shelf()->books();
        // The first book with that name wins; -1 when none matches.
        for (std::size_t i = 0; i < books.size(); ++i)
            if (books[i]->name() == name) return static_cast<int>(i);
        return -1;
    }
    std::string pageNumber() const {
        // The page-number label of the page on top, used to compare positions.
        return reader()->readView()->topPageView()->lblPageNumber()->text();
    }
    // Every visible cell of the grid shows its cover from the stand-in.
    bool coversShown(const ui::GridView& grid) {
        // A cell still showing this default image counts as not yet shown.
        auto placeholder = ZTUIElements::sharedElements().getDefaultBookImage();
        return runUntil([&] {
            const auto shown = grid.visibleCellIndices();
            // An empty grid counts as not shown, so the wait goes on until cells exist.
            if (shown.empty()) return false;
            for (auto index : shown) {
                auto cell =
                    std::dynamic_pointer_cast<ZTReaderBookCell>(grid.cellForItemAtIndex(index));
                if (!cell || !cell->imageView()->image() ||
                    cell->imageView()->image() == placeholder)
                    return false;
            }
            return true;
        });
    }
    bool listShown(const ZTStoreListViewController& list) {
        // The list must have finished loading, hold books, settle, and show every visible cover.
        return runUntil([&] { return !list.isLoadingData() && !list.booksArray().empty(); }) &&
               settle() && coversShown(*list.listGrid());
    }
    bool settleAll() {
        // Waits for the shared parse queue to empty before the usual settle.
        auto& parse = ZTThreadPoolManager::sharedManager().operationQueue();
        return runUntil([&] { return parse.operationCount() == 0; }) && settle();
    }
};

TEST_F(ApplicationRoad, LaunchesOnTheShelfReadsAndKeepsThePlaceAcrossARestart) {
    launch();
    EXPECT_EQ(shell()->selectedIndex(), 0);
    EXPECT_EQ(shell()->titleLabel()->text(), "本地书架");
    ASSERT_EQ(ZTBookshelfManager::sharedManager().getBookCount(), 3);
    ASSERT_EQ(shelf()->books().size(), 3u);
    // The index is streamed into the message so a failure names the missing book view.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shelf()->shelfView()->bookViewAtIndex(i)) << i;
    screenshot("road-01-shelf");
    // The side bar goes away by itself.
    advance(5);
    EXPECT_FALSE(shell()->bShowSlideController());
    screenshot("road-02-shelf-side-bar-hidden");

    // The longest of the sample books.
    const int index = shelfIndexOf("唐诗选");
    ASSERT_GE(index, 0);
    auto opened = openFromShelf(index);
    ASSERT_TRUE(opened);
    screenshot("road-03-reader-first-page");
    const std::string firstPage = pageNumber();
    for (int turn = 0; turn < 3; ++turn) {
        // A right-to-left swipe across the page, three times, to turn pages forward.
        host->swipe({600, 500}, {150, 500});
        advance(1);
    }
    const ZTBookPoint read = opened->book()->lastTimePoint();
    // Folds chapter and page into one number: chapter 0, page 2 gives 2; any point past chapter 0,
    // page 0 is positive.
    EXPECT_GT(read.chapter * 1000 + read.page, 0);
    const std::string readPage = pageNumber();
    EXPECT_NE(readPage, firstPage);
    screenshot("road-04-reader-pages-turned");
    // The reader from before the restart is released, so nothing of the old process is held.
    opened.reset();

    // Ended while reading: the next start opens the book where it was left.
    restart();
    // Still three books after the restart; a second import would add more.
    ASSERT_EQ(shelf()->books().size(), 3u) << "the import runs only once";
    auto again = openFromShelf(shelfIndexOf("唐诗选"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->book()->name(), "唐诗选");
    // Chapter and page must both match the point saved before the restart.
    EXPECT_EQ(again->book()->lastTimePoint().chapter, read.chapter);
    EXPECT_EQ(again->book()->lastTimePoint().page, read.page);
    EXPECT_EQ(pageNumber(), readPage);
    screenshot("road-05-reader-after-restart");

    // Back on the shelf the side bar still works.
    again->onBack();
    again.reset();
    advance(1);
    // Going back leaves the shell on top of the root navigation.
    EXPECT_EQ(rootNavigation()->topViewController(), shell());
}

TEST_F(ApplicationRoad, TheStoreShowsItsListsAndABookDownloadsAndOpensFromTheShelf) {
    launch();
    // This tag opens the store, as the next assertion checks.
    pressSideBar(1002);
    ASSERT_TRUE(store());
    auto home = storeTop<ZTBookStoreViewController>(0);
    ASSERT_TRUE(home);
    ASSERT_TRUE(listShown(*home));
    ASSERT_FALSE(home->focusArray().empty());
    screenshot("road-06-store-home");

    // Categories: the first category's books.
    tapView(*store()->tabButton(1002));
    auto categories = storeTop<ZTClassificationViewController>(2);
    ASSERT_TRUE(categories);
    ASSERT_TRUE(listShown(*categories));
    EXPECT_TRUE(categories->currentTag());
    screenshot("road-07-store-category");

    // Rankings.
    tapView(*store()->tabButton(1001));
    auto ranking = storeTop<ZTRankViewController>(1);
    ASSERT_TRUE(ranking);
    ASSERT_TRUE(listShown(*ranking));
    screenshot("road-08-store-ranking");

    // A book of the store home: its page, then the download.
    tapView(*store()->tabButton(1000));
    const auto& grid = *home->recommendGridView();
    // The book's position in booksArray is also its grid index; reaching the end means the list
    // lacks it.
    std::size_t index = 0;
    for (; index < home->booksArray().size(); ++index)
        if (home->booksArray()[index]->bookId() == "1003") break;
    ASSERT_LT(index, home->booksArray().size());
    auto cell = grid.cellForItemAtIndex(index);
    ASSERT_TRUE(cell);
    tapView(*cell);
    auto page = storeTop<ZTBookDetailViewController>(0);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->book()->bookId(), "1003");
    // Waits until comments have loaded; an empty but loaded list already has a value.
    ASSERT_TRUE(runUntil([&] { return page->commentsArray().has_value(); }));
    ASSERT_TRUE(settleAll());
    ASSERT_TRUE(runUntil([&] { return page->coverImageView->image() != nullptr; }));
    screenshot("road-09-book-page");

    tapView(*page->downloadButton);
    // The title changes as soon as the button is tapped.
    EXPECT_EQ(page->downloadButton->currentTitle(), "下载中...");
    // The finished download turns the same button into the reading entry.
    ASSERT_TRUE(runUntil([&] { return page->downloadButton->currentTitle() == "进入阅读"; }, 60));
    advance(1.5);
    screenshot("road-10-book-page-downloaded");
    // The downloaded book is placed at the front of the shelf.
    EXPECT_EQ(ZTBookshelfManager::sharedManager().getBookIndexById("1003"), 0);

    // "进入阅读": the store closes, the shell shows the shelf, and the shelf
    // opens the downloaded book by itself.
    tapView(*page->downloadButton);
    advance(1);
    EXPECT_FALSE(store());
    EXPECT_EQ(shell()->selectedIndex(), 0);
    auto opened = waitForReader();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->book()->bookId(), "1003");
    // The shelf resets its automatic-open index to -1 once the book is open.
    EXPECT_EQ(shelf()->autoOpenIndex(), -1);
    screenshot("road-11-downloaded-book-open");
    opened->onBack();
    opened.reset();
    advance(1);
    // The three sample books plus the download.
    EXPECT_EQ(shelf()->books().size(), 4u);
    screenshot("road-12-shelf-with-download");
}

TEST_F(ApplicationRoad, AccountsACommentFeedbackAndThePersonalCentre) {
    launch();
    pressSideBar(1004);
    auto page = settings();
    // This tag selects the settings screen, at index 2 of the shell.
    ASSERT_EQ(shell()->selectedIndex(), 2);
    EXPECT_EQ(shell()->titleLabel()->text(), "系统设置");
    screenshot("road-13-settings-signed-out");

    // Registration, typed as a user does.
    tapView(*page->signupButton());
    auto registration = sheet<ZTRegistreZentavoController>();
    ASSERT_TRUE(registration);
    tapView(*registration->nicknameTextField());
    // Each newline ends one field, so the three texts fill the form's fields in turn.
    host->typeText("新读者abc\n");
    host->typeText("new.reader@example.com\n");
    host->typeText("secret-pass");
    screenshot("road-14-registration");
    ASSERT_TRUE(registration->registerButtonItem()->isEnabled());
    // The register action is called directly once the button is enabled.
    registration->registerButtonPressed();
    // Registration is done when no sheet remains presented.
    ASSERT_TRUE(runUntil([&] { return !topPresented(); }, 30));
    advance(1);
    auto registered = ZTAccountManager::sharedManager().getZentavoSnsAccount();
    ASSERT_TRUE(registered);
    // The settings screen shows the new account's nickname.
    EXPECT_EQ(page->tipLabel()->text(), "新读者abc");
    EXPECT_TRUE(page->loginButton()->isHidden());
    screenshot("road-15-settings-registered");

    // Signed out, then signed in with an account of the service.
    tapView(*page->signupButton());
    EXPECT_FALSE(ZTAccountManager::sharedManager().getZentavoSnsAccount());
    tapView(*page->loginButton());
    ASSERT_TRUE(sheet<ZTLoginTableViewController>());
    advance(0.5);
    host->typeText("reader@example.com\n");
    host->typeText("demo-only");
    screenshot("road-16-sign-in");
    // The final newline submits the sign-in form.
    host->typeText("\n");
    ASSERT_TRUE(runUntil([&] { return !topPresented(); }, 30));
    advance(1);
    auto user = ZTAccountManager::sharedManager().getZentavoSnsAccount();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId(), "u1");
    EXPECT_EQ(page->tipLabel()->text(), "读书人");
    screenshot("road-17-settings-signed-in");

    // Feedback: the service's threads, then a message sent.
    page->didFeedbackClicked();
    advance(0.5);
    auto feedback = sheet<ZTFeedbackViewController>();
    ASSERT_TRUE(feedback);
    ASSERT_TRUE(runUntil([&] { return feedback->totalCount() > 0; }));
    ASSERT_TRUE(settle());
    advance(1);
    screenshot("road-18-feedback");
    // The count before sending, to see exactly one new row arrive.
    const int rows = feedback->totalCount();
    feedback->inputTextView()->setText("书架上的书能按作者排序吗？");
    tapView(*feedback->sendButton());
    ASSERT_TRUE(runUntil([&] { return feedback->totalCount() == rows + 1; }));
    // The first recorded create request must carry the signed-in user's id.
    EXPECT_EQ(service().requests("/i/feedback/create.json").at(0).field("zentavoaccount"), "u1");
    advance(1);
    screenshot("road-19-feedback-sent");
    feedback->didDoneClick();
    advance(1);
    EXPECT_FALSE(topPresented());

    // About.
    page->didAboutClicked();
    advance(0.5);
    auto about = sheet<ZTAboutViewController>();
    ASSERT_TRUE(about);
    // rfind with position 0 matches only at the start, so this checks that the version text begins
    // with the expected prefix.
    EXPECT_EQ(about->lblVersion()->text().rfind("岚舟读书 v", 0), 0u);
    screenshot("road-20-about");
    about->didBackClicked();
    advance(1);
    EXPECT_FALSE(topPresented());

    // A comment on a book page, from the store.
    pressSideBar(1002);
    ASSERT_TRUE(store());
    auto home = storeTop<ZTBookStoreViewController>(0);
    ASSERT_TRUE(home && listShown(*home));
    // Opens whichever book is first on the store home.
    tapView(*home->recommendGridView()->cellForItemAtIndex(0));
    auto detail = storeTop<ZTBookDetailViewController>(0);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(runUntil([&] { return detail->commentsArray().has_value(); }));
    ASSERT_TRUE(settleAll());
    const std::size_t comments = detail->commentsArray()->size();
    detail->didPublishCommentClicked();
    advance(0.5);
    auto composer = std::dynamic_pointer_cast<ZTCommendViewController>(topPresented());
    ASSERT_TRUE(composer);
    host->typeText("读来如饮清泉。");
    composer->starRatingControl->setRating(4);
    screenshot("road-21-comment-composer");
    composer->didSendClicked();
    // Waits until exactly one more comment than before is listed.
    ASSERT_TRUE(runUntil([&] { return detail->commentsArray()->size() == comments + 1; }));
    ASSERT_TRUE(settleAll());
    advance(1);
    // The composer is gone and the store is again the top presentation.
    EXPECT_EQ(topPresented(), store());
    // The new comment is listed first.
    EXPECT_EQ(detail->commentsArray()->front()->comment(), "读来如饮清泉。");
    screenshot("road-22-book-page-commented");

    // Kept on the cloud shelf, then seen in the personal centre.
    tapView(*detail->favButton);
    ASSERT_TRUE(settleAll());
    EXPECT_FALSE(detail->favButton->isEnabled());
    ASSERT_FALSE(detail->downloadedFlag->isHidden());
    {
        // The white tick of the mark stands out from the light page.
        window->layoutPass();
        auto shot = host->render();
        const ui::Rect mark =
            detail->downloadedFlag->convertRectTo(detail->downloadedFlag->bounds(), window.get());
        int dark = 0;
        for (int y = static_cast<int>(mark.minY()); y < mark.maxY(); ++y)
            for (int x = static_cast<int>(mark.minX()); x < mark.maxX(); ++x) {
                const auto c = shot->colorAt(x, y);
                // A pixel counts as dark when its three channels sum below 2.0; pure white would
                // sum to 3.
                dark += c.r + c.g + c.b < 2.0;
            }
        // More than a third of the mark's area must be dark; e.g. a 30 by 30 mark needs over 300
        // pixels.
        EXPECT_GT(dark, mark.width() * mark.height() / 3);
    }
    // This tab leaves the store and selects the personal centre, index 1 of the shell.
    tapView(*store()->tabButton(1003));
    advance(1);
    EXPECT_FALSE(store());
    EXPECT_EQ(shell()->selectedIndex(), 1);
    EXPECT_EQ(shell()->titleLabel()->text(), "用户中心");
    auto centre = personalCentre();
    ASSERT_TRUE(centre);
    // The book just kept appears in the centre's list.
    ASSERT_TRUE(runUntil([&] { return !centre->booksArray().empty(); }));
    ASSERT_TRUE(settleAll());
    ASSERT_TRUE(coversShown(*centre->listGrid()));
    screenshot("road-23-personal-centre");

    // A book of the centre opens its page on the shell's navigation.
    tapView(*centre->listGrid()->cellForItemAtIndex(0));
    advance(1);
    auto fromCentre = std::dynamic_pointer_cast<ZTBookDetailViewController>(
        rootNavigation()->topViewController());
    ASSERT_TRUE(fromCentre);
    // The page records that it was opened from the personal centre.
    EXPECT_TRUE(fromCentre->bEnterFromPersonalCenter());
    ASSERT_TRUE(settleAll());
    ASSERT_TRUE(runUntil([&] { return fromCentre->coverImageView->image() != nullptr; }));
    screenshot("road-24-book-page-from-centre");
}

}  // namespace
