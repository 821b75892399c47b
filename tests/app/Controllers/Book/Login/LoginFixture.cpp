/*
 * Sets up and tears down the shared state of the sign-in tests. The constructor registers the
 * service hosts and makes settle() also wait until the request manager holds no requests. It sets
 * the registration constant and consumer values in the environment and on the service's OAuth
 * pages, empties the account store and puts a bare root screen in a key window. Presenter records
 * each delegate call in order, present() shows screens over its root, and the destructor undoes
 * the environment and the accounts.
 */
#include "tests/app/Controllers/Book/Login/LoginFixture.h"

#include <cstdlib>

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tools/service/OAuthPages.h"

namespace loginfixture {

namespace {

constexpr const char* kNetworkHosts[] = {"ZT_TENCENT_WEIBO_HOST", "ZT_RENREN_HOST",
                                         "ZT_SINA_WEIBO_HOST"};

}  // namespace

void Presenter::didLogin(const std::shared_ptr<ZTUser>& signedIn) {
    calls.push_back("didLogin");
    user = signedIn;
    // True means root had nothing presented when the call arrived, so the sign-in screen had
    // already been dismissed. This reads root, which the LoginTest constructor sets.
    closedBeforeCall.push_back(root->presentedViewController() == nullptr);
}

void Presenter::didRegister(const std::shared_ptr<ZTUser>& registered) {
    calls.push_back("didRegister");
    user = registered;
    closedBeforeCall.push_back(root->presentedViewController() == nullptr);
}

LoginTest::LoginTest() {
    useService({"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", kNetworkHosts[0], kNetworkHosts[1],
                kNetworkHosts[2]});
    settleAlsoWaitsFor([] { return ZTRequestsManager::sharedManager().requests().empty(); });
    ::setenv("ZT_REGISTER_SECURITY_CONSTANT", kSecurityConstant, 1);
    ::setenv("ZT_TENCENT_WEIBO_CONSUMER_KEY", kConsumerKey, 1);
    ::setenv("ZT_TENCENT_WEIBO_CONSUMER_SECRET", kConsumerSecret, 1);
    // The service's OAuth pages get the same key and secret that the app reads from the
    // environment above.
    service().oauth().setConsumer(kConsumerKey, kConsumerSecret);
    ZTAccountManager::sharedManager().clearAllAccount();

    window = std::make_shared<ui::Window>();
    presenter->root = std::make_shared<ui::ViewController>();
    ui::ViewController::setRootViewController(*window, presenter->root);
    showWindow(window);
    window->makeKeyAndVisible();
    host->advance(0.1);
}

LoginTest::~LoginTest() {
    closeEverything();
    ZTAccountManager::sharedManager().clearAllAccount();
    ::unsetenv("ZT_REGISTER_SECURITY_CONSTANT");
    ::unsetenv("ZT_TENCENT_WEIBO_CONSUMER_KEY");
    ::unsetenv("ZT_TENCENT_WEIBO_CONSUMER_SECRET");
}

void LoginTest::present(const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = std::make_shared<ui::NavigationController>(screen);
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presenter->root->presentViewController(nav, true);
    host->advance(0.5);
}

std::string LoginTest::documents() const {
    return foundation::Sandbox::documents();
}

std::string LoginTest::accountFileText() const {
    auto bytes = foundation::files::readFile(ZTAccountManager::accountFilePath());
    // A missing or unreadable account file reads as empty text, so find() on it returns npos.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

}  // namespace loginfixture
