#include "tests/app/Store/CommunityFixture.h"

#include <cstdlib>

#include "app/Books/ZTBookshelfManager.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpQueue.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "tools/service/Catalog.h"

namespace community {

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

service::Service& CommunityTest::service() {
    if (!sharedService) {
        sharedService = new service::Service();
        sharedService->start();
        for (const char* name : {"ZT_MAIN_API_HOST", "ZT_CONVERSION_HOST", "ZT_STATIC_HOST"}) {
            ::setenv(name, sharedService->baseUrl().c_str(), 1);
        }
    }
    return *sharedService;
}

CommunityTest::CommunityTest() {
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(clock);
    ui::Animator::reset();
    ui::Screen::main().reset();
    EXPECT_TRUE(service().running()) << service().error();
    service().clearBehaviours();
    service().clearRequests();
    ZTPersonalShelfManager::sharedManager().setBooksArray({});
    ZTAccountManager::sharedManager().clearAllAccount();
    ZTBookshelfManager::sharedManager().setBookList(ZTBookshelfManager::BookList{});
    window = std::make_shared<ui::Window>();
    host = std::make_unique<host::HeadlessHost>(window);
    window->makeKeyAndVisible();
}

CommunityTest::~CommunityTest() {
    service().releaseStalled();
    settle();
    host->advance(2);
    window.reset();
    host.reset();
    ui::Animator::reset();
    foundation::RunLoop::main().reset();
    ui::Screen::main().reset();
}

bool CommunityTest::runUntil(const std::function<bool()>& predicate, double seconds) {
    auto& loop = foundation::RunLoop::main();
    const bool ok = loop.runUntil(predicate, loop.now() + seconds);
    window->layoutPass();
    return ok;
}

bool CommunityTest::settle() {
    auto& http = net::HttpQueue::shared();
    auto& parse = ZTThreadPoolManager::sharedManager().operationQueue();
    return runUntil([&] {
        return http.runningCount() + http.waitingCount() == 0 && parse.operationCount() == 0 &&
               ZTRequestsManager::sharedManager().requests().empty();
    });
}

void CommunityTest::advance(double seconds) {
    host->advance(seconds);
}

void CommunityTest::tap(ui::Point at) {
    host->tap(at);
    host->advance(0.4);
}

void CommunityTest::tapView(const ui::View& view) {
    window->layoutPass();
    tap(view.convertPointTo(view.bounds().center(), window.get()));
}

graphics::ImagePtr CommunityTest::screenshot(const std::string& name) {
    window->layoutPass();
    auto image = host->render();
    if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir && image) {
        image->writePng(std::string(dir) + "/" + name + ".png");
    }
    return image;
}

std::shared_ptr<ZTUser> CommunityTest::signIn(const std::string& userId, const std::string& name) {
    auto user = std::make_shared<ZTUser>();
    user->setUserId(userId);
    user->setUsername(name);
    ZTAccountManager::sharedManager().setZentavoSnsAccount(user);
    return user;
}

void CommunityTest::signOut() {
    ZTAccountManager::sharedManager().deleteZentavoSnsAccount();
}

std::shared_ptr<ZTAPIBook> CommunityTest::catalogueBook(const std::string& id) {
    auto text = foundation::files::readTextFile(std::string(ZT_SOURCE_DIR) +
                                                "/tools/service/catalog/books.json");
    auto books = text ? foundation::json::parse(*text) : std::nullopt;
    if (!books || !books->isArray()) return nullptr;
    for (const auto& entry : *books->array()) {
        if (entry["id"].textForm() != id) continue;
        foundation::Value record = entry.deepCopy();
        record.dictionary()->set("cover", service().url(service::Catalog::coverPath(id)));
        return std::make_shared<ZTAPIBook>(record);
    }
    return nullptr;
}

ui::View* findText(ui::View& root, const std::string& text) {
    if (root.inspectText() == text && !root.isHidden()) return &root;
    for (const auto& child : root.subviews()) {
        if (auto* hit = findText(*child, text)) return hit;
    }
    return nullptr;
}

}  // namespace community
