#include "tests/app/Controllers/Book/Login/LoginFixture.h"

#include <cstdlib>

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpQueue.h"
#include "platform/ui/Animator.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tools/service/OAuthPages.h"

namespace loginfixture {

namespace {

service::Service* sharedService = nullptr;

constexpr const char* kNetworkHosts[] = {"ZT_TENCENT_WEIBO_HOST", "ZT_RENREN_HOST",
                                         "ZT_SINA_WEIBO_HOST"};

class StopService : public ::testing::Environment {
  public:
    void TearDown() override {
        delete sharedService;
        sharedService = nullptr;
    }
};
::testing::Environment* const stopService = ::testing::AddGlobalTestEnvironment(new StopService);

}  // namespace

void Presenter::didLogin(const std::shared_ptr<ZTUser>& signedIn) {
    calls.push_back("didLogin");
    user = signedIn;
    closedBeforeCall.push_back(root->presentedViewController() == nullptr);
}

void Presenter::didRegister(const std::shared_ptr<ZTUser>& registered) {
    calls.push_back("didRegister");
    user = registered;
    closedBeforeCall.push_back(root->presentedViewController() == nullptr);
}

service::Service& LoginTest::service() {
    if (!sharedService) {
        sharedService = new service::Service();
        sharedService->start();
    }
    return *sharedService;
}

LoginTest::LoginTest() {
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(clock);
    ui::Animator::reset();
    ui::Screen::main().reset();
    EXPECT_TRUE(service().running()) << service().error();
    service().clearBehaviours();
    service().clearRequests();
    ::setenv("ZT_MAIN_API_HOST", service().baseUrl().c_str(), 1);
    ::setenv("ZT_CONVERSION_HOST", service().baseUrl().c_str(), 1);
    ::setenv("ZT_REGISTER_SECURITY_CONSTANT", kSecurityConstant, 1);
    for (const char* host : kNetworkHosts) ::setenv(host, service().baseUrl().c_str(), 1);
    ::setenv("ZT_TENCENT_WEIBO_CONSUMER_KEY", kConsumerKey, 1);
    ::setenv("ZT_TENCENT_WEIBO_CONSUMER_SECRET", kConsumerSecret, 1);
    service().oauth().setConsumer(kConsumerKey, kConsumerSecret);
    ZTAccountManager::sharedManager().clearAllAccount();

    window = std::make_shared<ui::Window>();
    presenter->root = std::make_shared<ui::ViewController>();
    ui::ViewController::setRootViewController(*window, presenter->root);
    host = std::make_unique<host::HeadlessHost>(window);
    window->makeKeyAndVisible();
    host->advance(0.1);
}

LoginTest::~LoginTest() {
    service().releaseStalled();
    settle();
    for (const auto& alert : ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    if (presenter->root->presentedViewController()) presenter->root->dismissViewController(false);
    host->advance(1);
    ZTAccountManager::sharedManager().clearAllAccount();
    ::unsetenv("ZT_MAIN_API_HOST");
    ::unsetenv("ZT_CONVERSION_HOST");
    ::unsetenv("ZT_REGISTER_SECURITY_CONSTANT");
    for (const char* host : kNetworkHosts) ::unsetenv(host);
    ::unsetenv("ZT_TENCENT_WEIBO_CONSUMER_KEY");
    ::unsetenv("ZT_TENCENT_WEIBO_CONSUMER_SECRET");
    host.reset();
    window.reset();
    ui::Animator::reset();
    foundation::RunLoop::main().reset();
    ui::Screen::main().reset();
}

void LoginTest::present(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = std::make_shared<ui::NavigationController>(screen);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presenter->root->presentViewController(nav, true);
    host->advance(0.5);
}

bool LoginTest::runUntil(const std::function<bool()>& done, double seconds) {
    const bool ok = foundation::RunLoop::main().runUntil(done, clock->now() + seconds);
    window->layoutPass();
    return ok;
}

bool LoginTest::settle() {
    auto& http = net::HttpQueue::shared();
    return runUntil([&] {
        return http.runningCount() + http.waitingCount() == 0 &&
               ZTRequestsManager::sharedManager().requests().empty();
    });
}

void LoginTest::tapView(const ui::View& view) {
    window->layoutPass();
    host->tap(view.convertPointTo(view.bounds().center(), window.get()));
    host->advance(0.4);
}

std::shared_ptr<ui::AlertView> LoginTest::visibleAlert() {
    auto alerts = ui::AlertView::visibleAlerts();
    return alerts.empty() ? nullptr : alerts.back();
}

void LoginTest::screenshot(const std::string& name) {
    window->layoutPass();
    auto image = host->render();
    ASSERT_TRUE(image);
    if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir)
        image->writePng(std::string(dir) + "/" + name + ".png");
}

std::string LoginTest::documents() const {
    return foundation::Sandbox::documents();
}

std::string LoginTest::accountFileText() const {
    auto bytes = foundation::files::readFile(ZTAccountManager::accountFilePath());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace loginfixture
