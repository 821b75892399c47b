#include "tests/app/Application/ApplicationFixture.h"

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "platform/host/Application.h"
#include "platform/ui/AnalyticsClient.h"

namespace appfixture {

ApplicationTest::ApplicationTest() {
    ui::AnalyticsClient::shared().reset();
    host::Application::shared().reset();
    useService({"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", "ZT_STATIC_HOST"});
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
    host->advance(0.1);
}

void ApplicationTest::screenshot(const std::string& name) {
    ASSERT_TRUE(HostTest::screenshot(name));
}

}  // namespace appfixture
