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
#include "app/Store/ZTPersonalCenterController.h"
#include "platform/host/Application.h"
#include "platform/ui/AnalyticsClient.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Application/ApplicationFixture.h"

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
