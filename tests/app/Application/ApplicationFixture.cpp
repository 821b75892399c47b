#include "tests/app/Application/ApplicationFixture.h"

#include <cstdlib>

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/host/Application.h"
#include "platform/net/HttpQueue.h"
#include "platform/ui/AnalyticsClient.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace appfixture {

namespace {

service::Service* sharedService = nullptr;

class StopService : public ::testing::Environment {
  public:
    void TearDown() override {
        delete sharedService;
        sharedService = nullptr;
    }
};
::testing::Environment* const stopService = ::testing::AddGlobalTestEnvironment(new StopService);

}  // namespace

service::Service& ApplicationTest::service() {
    if (!sharedService) {
        sharedService = new service::Service();
        sharedService->start();
    }
    return *sharedService;
}

ApplicationTest::ApplicationTest() {
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(std::make_shared<foundation::ManualClock>());
    ui::Animator::reset();
    ui::Screen::main().reset();
    ui::AnalyticsClient::shared().reset();
    host::Application::shared().reset();
    EXPECT_TRUE(service().running()) << service().error();
    service().clearBehaviours();
    service().clearRequests();
    for (const char* name : {"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", "ZT_STATIC_HOST"})
        ::setenv(name, service().baseUrl().c_str(), 1);
    ZTAccountManager::sharedManager().clearAllAccount();
}

ApplicationTest::~ApplicationTest() {
    closeEverything();
    ZTAccountManager::sharedManager().clearAllAccount();
    for (const char* name : {"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", "ZT_STATIC_HOST"})
        ::unsetenv(name);
    host::Application::shared().reset();
    ui::AnalyticsClient::shared().reset();
    ui::Animator::reset();
    foundation::RunLoop::main().reset();
    ui::Screen::main().reset();
}

void ApplicationTest::show(std::shared_ptr<ui::Window> shown) {
    window = std::move(shown);
    host = std::make_unique<host::HeadlessHost>(window);
    host->advance(0.1);
}

void ApplicationTest::closeEverything() {
    if (!host) return;
    service().releaseStalled();
    settle();
    for (const auto& alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    if (auto root = ui::ViewController::rootViewController(*window);
        root && root->presentedViewController()) {
        root->dismissViewController(false);
    }
    host->advance(1);
    host.reset();
}

bool ApplicationTest::runUntil(const std::function<bool()>& done, double seconds) {
    auto& loop = foundation::RunLoop::main();
    const bool ok = loop.runUntil(done, loop.now() + seconds);
    if (window) window->layoutPass();
    return ok;
}

bool ApplicationTest::settle(double seconds) {
    auto& http = net::HttpQueue::shared();
    return runUntil(
        [&] {
            return http.runningCount() + http.waitingCount() == 0 &&
                   ZTRequestsManager::sharedManager().requests().empty();
        },
        seconds);
}

void ApplicationTest::advance(double seconds) {
    host->advance(seconds);
}

void ApplicationTest::tapView(const ui::View& view) {
    window->layoutPass();
    host->tap(view.convertPointTo(view.bounds().center(), window.get()));
    host->advance(0.4);
}

void ApplicationTest::tap(ui::Point at) {
    window->layoutPass();
    host->tap(at);
    host->advance(0.4);
}

std::shared_ptr<ui::AlertView> ApplicationTest::visibleAlert() {
    auto alerts = ui::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

void ApplicationTest::screenshot(const std::string& name) {
    window->layoutPass();
    auto image = host->render();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir)
        image->writePng(std::string(dir) + "/" + name + ".png");
}

}  // namespace appfixture
