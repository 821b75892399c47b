// Launch and life cycle: the screens the application starts with, what
// becoming active and going to the background do, and the crash report.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/ZTAppDelegate.h"
#include "app/Application/ZTSettingsViewController.h"
#include "app/Books/ZTBookshelfManager.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/Store/ZTBookStoreViewController.h"
#include "app/Store/ZTPersonalCenterController.h"
#include "app/Supports/RMNetworkActivityIndicator.h"
#include "platform/foundation/RunLoop.h"
#include "platform/host/Application.h"
#include "platform/ui/AnalyticsClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBarView.h"
#include "platform/ui/TabBarController.h"
#include "tests/app/Application/ApplicationFixture.h"
#include "tests/platform/foundation/Gate.h"

namespace {

class AppDelegateTest : public appfixture::ApplicationTest {
  protected:
    void launch() { launchApplication(); }
    std::size_t tagRequests() const { return service().requests("/i/books/tags.json").size(); }
};

TEST_F(AppDelegateTest, LaunchShowsTheShellWithTheShelfPersonalCentreAndSettings) {
    EXPECT_EQ(ZTAppDelegate::sharedAppDelegate(), nullptr);
    launch();
    EXPECT_EQ(ZTAppDelegate::sharedAppDelegate(), delegate);
    auto slide = shell();
    ASSERT_TRUE(slide);
    ASSERT_EQ(slide->viewControllers().size(), 3u);
    auto shelf = std::dynamic_pointer_cast<ZTBookshelfViewController>(slide->viewControllers()[0]);
    ASSERT_TRUE(shelf);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTPersonalCenterController>(slide->viewControllers()[1]));
    auto settings =
        std::dynamic_pointer_cast<ZTSettingsViewController>(slide->viewControllers()[2]);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->slideController(), slide);
    EXPECT_EQ(slide->selectedIndex(), 0);
    EXPECT_TRUE(slide->navigationController()->isNavigationBarHidden());
    EXPECT_EQ(delegate->window()->bounds().size, (ui::Size{768, 1024}));
    // The network questions answer as an unmonitored network does.
    EXPECT_EQ(delegate->netWorkStatus(), 0);
    EXPECT_FALSE(delegate->isReachableViaWiFi());
    EXPECT_FALSE(delegate->isNetworkConnect());
}

TEST_F(AppDelegateTest, EveryActivationRefreshesTheCategoriesAndTheBackgroundSavesTheShelf) {
    launch();
    ASSERT_TRUE(settle());
    EXPECT_EQ(tagRequests(), 1u);

    const auto shelfFile = ZTBookshelfManager::localBookListFilePath();
    std::filesystem::remove(shelfFile);
    auto& app = host::Application::shared();
    app.enterBackground();
    EXPECT_TRUE(std::filesystem::exists(shelfFile));
    app.enterForeground();
    ASSERT_TRUE(settle());
    EXPECT_EQ(tagRequests(), 2u);

    app.resignActive();  // the window lost focus: nothing is asked
    app.becomeActive();
    ASSERT_TRUE(settle());
    EXPECT_EQ(tagRequests(), 3u);
}

// Every request of the store counts on the status bar's activity indicator:
// shown while a list of the store is slow to come, gone once it is in.
TEST_F(AppDelegateTest, TheStatusBarShowsNetworkActivityWhileTheStoreLoads) {
    launch();
    ASSERT_TRUE(settle());
    auto slide = shell();
    if (!slide->bShowSlideController()) tapView(*slide->slideButton());
    advance(0.5);
    tapView(*slide->sideBarButton(ZTSlideViewController::kStoreButtonTag));
    advance(1);
    ASSERT_TRUE(settle());
    advance(1);
    EXPECT_FALSE(ui::StatusBarView::isNetworkActivityIndicatorVisible());
    auto store = std::dynamic_pointer_cast<ui::TabBarController>(
        slide->navigationController()->presentedViewController());
    ASSERT_TRUE(store);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(store->viewControllers().at(0));
    auto home = std::dynamic_pointer_cast<ZTBookStoreViewController>(nav->topViewController());
    ASSERT_TRUE(home);

    // The classic list is held at the stand-in. The manual clock stands still
    // while a request is out, so the tab is touched without a finger's wait
    // and the loop only turns until the request is held.
    service::Behaviour slow;
    slow.stall = true;
    service().setBehaviour("/i/books/getrecommend.json", slow);
    home->segmentControl()->segments()[1]->sendActionsForControlEvents(ui::TouchUpInside);
    ASSERT_TRUE(testsupport::eventually([&] {
        foundation::RunLoop::main().runOnce();
        return service().heldCount() == 1;
    }));
    EXPECT_GT(RMNetworkActivityIndicator::sharedActivityIndicator()->counter(), 0u);
    EXPECT_TRUE(ui::StatusBarView::isNetworkActivityIndicatorVisible());
    screenshot("status-bar-activity-slow-store");
    auto shot = host->render();
    ASSERT_TRUE(shot);
    const ui::Rect box = ui::StatusBarView::activityIndicatorRect(768);
    int lit = 0;
    for (int y = static_cast<int>(box.y()); y < static_cast<int>(box.maxY()); ++y)
        for (int x = static_cast<int>(box.x()); x < static_cast<int>(box.maxX()); ++x)
            lit += shot->colorAt(x, y).r > 0.3;
    EXPECT_GT(lit, 10);

    service().releaseStalled();
    ASSERT_TRUE(settle());
    EXPECT_EQ(RMNetworkActivityIndicator::sharedActivityIndicator()->counter(), 0u);
    EXPECT_FALSE(ui::StatusBarView::isNetworkActivityIndicatorVisible());
}

TEST_F(AppDelegateTest, AnUncaughtExceptionIsReportedOnceAsACrash) {
    ZTAppDelegate::reportUncaughtException(std::make_exception_ptr(std::runtime_error("boom")));
    const auto& events = ui::AnalyticsClient::shared().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "error");
    EXPECT_EQ(events[0].parameters.at("name"), "zen tavo dushu");
    EXPECT_EQ(events[0].parameters.at("message"), "Crash!");
    EXPECT_EQ(events[0].parameters.at("reason"), "boom");
}

TEST(AppDelegateDeathTest, TheProcessEndsAfterReportingTheCrash) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ZTAppDelegate::installUncaughtExceptionHandler();
            // An exception that leaves a thread's function ends the process.
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        "zen tavo dushu: Crash! \\(boom\\)");
}

}  // namespace
