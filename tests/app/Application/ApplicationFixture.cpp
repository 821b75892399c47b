#include "tests/app/Application/ApplicationFixture.h"

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/ZTAppDelegate.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "platform/host/Application.h"
#include "platform/ui/AnalyticsClient.h"
#include "platform/ui/NavigationController.h"

namespace appfixture {

ApplicationTest::ApplicationTest() {
    ui::AnalyticsClient::shared().reset();
    host::Application::shared().reset();
    useService({"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", "ZT_STATIC_HOST"});
    // Settling also waits until the requests manager holds no pending requests.
    settleAlsoWaitsFor([] { return ZTRequestsManager::sharedManager().requests().empty(); });
    ZTAccountManager::sharedManager().clearAllAccount();
}

ApplicationTest::~ApplicationTest() {
    closeEverything();
    ZTAccountManager::sharedManager().clearAllAccount();
    host::Application::shared().reset();
    ui::AnalyticsClient::shared().reset();
}

void ApplicationTest::show(std::shared_ptr<ui::Window> shown) {
    showWindow(std::move(shown));
    // A short advance lets the first layout and timers run before the test looks at the window.
    host->advance(0.1);
}

void ApplicationTest::screenshot(const std::string& name) {
    // ASSERT in a void helper returns from this helper only; the test goes on unless it checks for
    // fatal failures.
    ASSERT_TRUE(HostTest::screenshot(name));
}

void ApplicationTest::launchApplication() {
    delegate = std::make_shared<ZTAppDelegate>();
    auto& app = host::Application::shared();
    app.setDelegate(delegate);
    app.launch();
    show(delegate->window());
}

std::shared_ptr<ZTSlideViewController> ApplicationTest::shell() const {
    if (!delegate) return nullptr;
    // Expects a navigation controller at the root, with the shell at the bottom of its stack;
    // anything else gives null.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ViewController::rootViewController(*delegate->window()));
    if (!nav || nav->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<ZTSlideViewController>(nav->viewControllers().front());
}

}  // namespace appfixture
