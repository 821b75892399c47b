/*
 * Shows the account's personal shelf in a grid, with ZTStoreListViewController doing the list
 * work. This subclass supplies the look, a cache reader filtered by the selected segment, and the
 * requests for the first and later pages. viewDidLoad hides the navigation bar, registers for
 * account changes and shelf load notifications, then builds the grid. Each appearance lays the
 * grid out again and calls startCacheFirstLoad, as does a segment change. A user change clears the
 * stored shelf and the shown books before asking for the new account's first page.
 */
#include "app/Store/ZTPersonalCenterController.h"

#include <string>

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Controllers/Book/BookShelf/ZTBookshelfViewController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Store/ZTBookDetailViewController.h"
#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/GridView.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTPersonalCenterController)

namespace {

ZTStoreListViewController::ListLook centreLook() {
    ZTStoreListViewController::ListLook look;
    look.footer = ZTStoreListViewController::FooterKind::GridFooter;
    look.repositionsFooter = false;
    look.overlay = ZTStoreListViewController::OverlayLook::Icons;
    look.cellSize = {320, 100};
    look.slotSize = {340, 150};
    look.cellBackground = RGBColor(239, 239, 239);
    return look;
}

}  // namespace

ZTPersonalCenterController::ZTPersonalCenterController()
    : ZTStoreListViewController("ZTPersonalCenterController", centreLook()) {
    ZT_LINK_INTERFACE(ZTPersonalCenterController);
}

ZTPersonalCenterController::~ZTPersonalCenterController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

std::int32_t ZTPersonalCenterController::shownShelfType() const {
    // Without the segment, shelf type 0 is shown.
    return categorySegment ? categorySegment->selectedIndex() : 0;
}

void ZTPersonalCenterController::viewDidLoad() {
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
    initNotifications();
    initViews();
}

// dropListViews releases the base class's list views along with the outlets above.
void ZTPersonalCenterController::viewDidUnload() {
    topBannerView.reset();
    topBannerImageView.reset();
    titleLabel.reset();
    categorySegment.reset();
    dropListViews();
}

void ZTPersonalCenterController::initNotifications() {
    auto self = std::static_pointer_cast<ZTPersonalCenterController>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, kChangeUserNotification, nullptr, &ZTPersonalCenterController::_changeUserNotif);
    observeListNotifications(
        {kPersonalShelfBooksLoadNotification, kPersonalShelfBooksLoadMoreNotification});
}

void ZTPersonalCenterController::initViews() {
    const ui::Rect bounds = view()->bounds();
    // The grid fills the view's bounds at load; updateLayout resizes it for each orientation.
    auto grid = std::make_shared<ui::GridView>(ui::Rect{0, 0, bounds.width(), bounds.height()});
    grid->setBackgroundColor(RGBColor(239, 239, 239));
    view()->addSubview(grid);
    setListGrid(grid);
}

void ZTPersonalCenterController::viewWillAppear(bool) {
    auto shell = sliderController();
    if (shell && shell->titleLabel()) shell->titleLabel()->setText("用户中心");
    // Takes the orientation from the shell when this controller sits inside it.
    updateLayout(shell ? shell->interfaceOrientation() : interfaceOrientation());
    aSynchLoadPersonalShelfBooksHistoryData();
}

void ZTPersonalCenterController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double) {
    updateLayout(orientation);
}

void ZTPersonalCenterController::updateLayout(ui::InterfaceOrientation orientation) {
    const bool portrait = ui::isPortrait(orientation);
    // Fixed sizes: 768 wide with a 958 grid in portrait, 1024 wide with a 702 grid in landscape.
    const ui::Float w = portrait ? 768 : 1024;
    const ui::Float gridHeight = portrait ? 958 : 702;
    if (topBannerView) topBannerView->setFrame({0, 0, w, 53});
    if (topBannerImageView && topBannerView) topBannerImageView->setFrame(topBannerView->bounds());
    if (titleLabel) titleLabel->setCenter({w / 2, 23});
    const auto& grid = listGrid();
    if (!grid) return;
    grid->setFrame({0, 0, w, gridHeight});
    if (categorySegment) categorySegment->setCenter({grid->frame().midX(), 35});
    ui::Size content = grid->contentSize();
    // Content is kept at least one point taller than the grid, so it can always scroll even with
    // few books.
    if (content.height <= gridHeight) {
        content.height = gridHeight + 1;
        grid->setContentSize(content);
    }
    reloadGrid();
}

void ZTPersonalCenterController::aSynchLoadPersonalShelfBooksHistoryData() {
    startCacheFirstLoad();
}

void ZTPersonalCenterController::customSegmentDidSelectIndex(ZTCustomSegment&, std::int32_t) {
    aSynchLoadPersonalShelfBooksHistoryData();
}

std::function<std::optional<ZTAPIBookList>()> ZTPersonalCenterController::cacheReader() {
    // The type is read now and captured, so a segment change after this call does not alter what
    // the closure filters.
    const std::int32_t type = shownShelfType();
    return [type]() -> std::optional<ZTAPIBookList> {
        ZTAPIBookList books;
        for (const auto& book : ZTPersonalShelfManager::sharedManager().booksArray()) {
            if (book && book->shelfType() == type) books.push_back(book);
        }
        // An empty list, not nothing, when no book matches.
        return books;
    };
}

void ZTPersonalCenterController::cacheDidLoadBooks() {
    reloadGrid();
    resetRefreshView();
}

// The shelf type is sent as a decimal string.
void ZTPersonalCenterController::updateTableView() {
    ZTTagRequestsManager::sharedManager().loadPersonalShelfBooksWithUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), std::to_string(shownShelfType()),
        kPageSize);
}

// Later pages start after getMaxPageId.
void ZTPersonalCenterController::loadMoreTableView() {
    ZTTagRequestsManager::sharedManager().loadPersonalShelfBooksMoreWithUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), std::to_string(shownShelfType()),
        getMaxPageId(), kPageSize);
}

void ZTPersonalCenterController::_changeUserNotif(const foundation::Notification&) {
    // The cached shelf was the previous account's: it must not show under
    // the new one, nor stay on disk for it.
    ZTPersonalShelfManager::sharedManager().setBookList(std::nullopt);
    // The grid is emptied before the request, so the old account's books do not show while it is
    // pending.
    setBooksArray({});
    reloadGrid();
    updateTableView();
}

void ZTPersonalCenterController::openBook(const std::shared_ptr<ZTAPIBook>& book) {
    auto shell = sliderController();
    // Pushes onto the shell's navigation controller when there is a shell, else onto this one's;
    // with neither, nothing opens.
    auto* navigation = shell ? shell->navigationController() : navigationController();
    if (!navigation) return;
    auto page = std::make_shared<ZTBookDetailViewController>();
    page->setBook(book);
    page->setBEnterFromPersonalCenter(true);
    navigation->pushViewController(page, true);
}

void ZTPersonalCenterController::didLocalShelfPressed() {
    auto shelf = std::make_shared<ZTBookshelfViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(shelf);
    navigation->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    // The local shelf runs in its own navigation controller and is presented modally with a
    // horizontal flip.
    presentViewController(navigation, true);
}
