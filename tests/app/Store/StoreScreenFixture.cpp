/*
 * Sets up and tears down the shared fixture for the store's screens. The constructor selects the
 * service, makes settle also wait until the store data is idle, drops the shared managers' memory
 * and opens a window. The destructor closes everything, then drops the window and that memory
 * again, so no test sees another's managers. The helpers read back the requests the service
 * recorded, show a screen under a navigation controller with a hidden bar, imitate the end of a
 * drag, and poll until the visible covers have loaded.
 */
#include "tests/app/Store/StoreScreenFixture.h"

#include <filesystem>

#include "app/Store/ZTReaderBookCell.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "tests/support/StoreData.h"

namespace storescreen {

void StoreScreenTest::forgetMemoryState() {
    testsupport::forgetStoreMemoryState();
}

StoreScreenTest::StoreScreenTest() {
    useService();
    settleAlsoWaitsFor(testsupport::storeDataIdle);
    forgetMemoryState();
    openWindow();
}

StoreScreenTest::~StoreScreenTest() {
    closeEverything();
    window.reset();
    forgetMemoryState();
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
    // Only the end-of-drag callback is sent, with no deceleration; the lists start their loads
    // from that callback.
    if (auto delegate = grid.delegate()) delegate->scrollViewDidEndDragging(grid, false);
}

bool StoreScreenTest::coversLoaded(const ui::GridView& grid) {
    auto placeholder = ZTUIElements::sharedElements().getDefaultBookImage();
    return runUntil([&] {
        for (auto index : grid.visibleCellIndices()) {
            auto cell = std::dynamic_pointer_cast<ZTReaderBookCell>(grid.cellForItemAtIndex(index));
            // A cell that is not a book cell, has no image, or shows the default placeholder
            // counts as not loaded; a grid with no visible cells counts as loaded at once.
            if (!cell || !cell->imageView()->image() || cell->imageView()->image() == placeholder)
                return false;
        }
        return true;
    });
}

}  // namespace storescreen
