#include "tests/app/Store/StoreScreenFixture.h"

#include <cstdlib>
#include <filesystem>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"
#include "app/Store/ZTReaderBookCell.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpQueue.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace storescreen {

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

service::Service& StoreScreenTest::service() {
    if (!sharedService) {
        sharedService = new service::Service();
        sharedService->start();
    }
    return *sharedService;
}

void StoreScreenTest::forgetMemoryState() {
    auto& tags = ZTTagManager::sharedManager();
    tags.setTags({});
    tags.setCurrentSelectedTag(nullptr);
    tags.setCurrentTagBooksArray({});
    auto& lists = ZTBookListsManager::sharedManager();
    lists.setFocusArray({});
    lists.setBookListArray({});
    lists.setCurrentSelectedBookList(nullptr);
    lists.setCurrentBooksArray(std::nullopt);
    ZTBooksManager::sharedManager().setCurrentBooksArray(std::nullopt);
    ZTPersonalShelfManager::sharedManager().setBooksArray({});
}

StoreScreenTest::StoreScreenTest() {
    foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(clock);
    ui::Animator::reset();
    ui::Screen::main().reset();
    if (service().running()) {
        service().clearBehaviours();
        service().clearRequests();
        setenv("ZT_MAIN_API_HOST", service().baseUrl().c_str(), 1);
        setenv("ZT_CONVERSION_HOST", service().baseUrl().c_str(), 1);
    }
    forgetMemoryState();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    host = std::make_unique<host::HeadlessHost>(window);
}

StoreScreenTest::~StoreScreenTest() {
    service().releaseStalled();
    settle();
    host->advance(1);
    host.reset();
    window.reset();
    forgetMemoryState();
    ui::Animator::reset();
    foundation::RunLoop::main().reset();
    ui::Screen::main().reset();
}

bool StoreScreenTest::runUntil(const std::function<bool()>& done, double seconds) {
    auto& loop = foundation::RunLoop::main();
    const bool ok = loop.runUntil(done, loop.now() + seconds);
    window->layoutPass();
    return ok;
}

bool StoreScreenTest::settle() {
    auto& http = net::HttpQueue::shared();
    auto& parse = ZTThreadPoolManager::sharedManager().operationQueue();
    return runUntil([&] {
        return http.runningCount() + http.waitingCount() == 0 && parse.operationCount() == 0 &&
               ZTRequestsManager::sharedManager().requests().empty();
    });
}

std::size_t StoreScreenTest::requestCount(const std::string& path) const {
    return service().requests(path).size();
}

std::vector<std::string> StoreScreenTest::pagesAsked(const std::string& path) const {
    std::vector<std::string> pages;
    for (const auto& request : service().requests(path))
        pages.push_back(request.field("pi").value_or("(none)"));
    return pages;
}

std::shared_ptr<ui::NavigationController> StoreScreenTest::show(
    std::shared_ptr<ui::ViewController> screen) {
    auto navigation = std::make_shared<ui::NavigationController>(std::move(screen));
    // As in the store, whose first screen hides the bar.
    navigation->setNavigationBarHidden(true);
    ui::ViewController::setRootViewController(*window, navigation);
    window->layoutPass();
    return navigation;
}

void StoreScreenTest::pullAndRelease(ui::GridView& grid, ui::Float offsetY) {
    grid.setContentOffset({0, offsetY});
    if (auto delegate = grid.delegate()) delegate->scrollViewDidEndDragging(grid, false);
}

bool StoreScreenTest::coversLoaded(const ui::GridView& grid) {
    auto placeholder = ZTUIElements::sharedElements().getDefaultBookImage();
    return runUntil([&] {
        for (auto index : grid.visibleCellIndices()) {
            auto cell = std::dynamic_pointer_cast<ZTReaderBookCell>(grid.cellForItemAtIndex(index));
            if (!cell || !cell->imageView()->image() || cell->imageView()->image() == placeholder)
                return false;
        }
        return true;
    });
}

graphics::ImagePtr StoreScreenTest::screenshot(const std::string& name) {
    window->layoutPass();
    auto image = host->render();
    if (const char* dir = std::getenv("ZT_SCREENSHOT_DIR"); dir && *dir && image)
        image->writePng(std::string(dir) + "/" + name + ".png");
    return image;
}

}  // namespace storescreen
