/*
 * Runs the store's ranking screen on top of the shared store list. The interface builder hands
 * over the title bar and grid, and initViews gives the grid to the base and puts a header of one
 * tab per ranking tag above it. Each appearance or tab touch makes the selected tag current and
 * starts the base's cache-first load. When the cache is empty, cacheWasEmpty calls
 * updateTableView, which asks the service for the first page, and replies are accepted only when
 * their ranking id matches the current tag.
 */
#include "app/Store/ZTRankViewController.h"

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Store/ZTStoreNotifications.h"
#include "app/Store/ZTStoreText.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTRankViewController)

ZTStoreListViewController::ListLook ZTRankViewController::look() {
    ListLook look;
    look.footer = FooterKind::None;
    look.overlay = OverlayLook::Icons;
    // Each 320 by 100 cell sits in a 340 by 150 slot, leaving 20 and 50 points around it.
    look.cellSize = {320, 100};
    look.slotSize = {340, 150};
    look.cellBackground = RGBColor(239, 239, 239);
    return look;
}

ZTRankViewController::ZTRankViewController()
    : ZTStoreListViewController("ZTRankViewController", look()) {
    ZT_LINK_INTERFACE(ZTRankViewController);
}

// Called from the interface builder; the grid waits here until initViews passes it to the base.
void ZTRankViewController::setInterfaceViews(ZTStoreTitleBar titleBar,
                                             std::shared_ptr<ui::GridView> grid) {
    titleBar_ = std::move(titleBar);
    pendingGrid_ = std::move(grid);
}

std::shared_ptr<ZTTag> ZTRankViewController::selectedRanking() const {
    const auto& ranks = ZTTagManager::sharedManager().rankTags();
    // Without a tab chooser the first ranking is used; an index past the end, such as 3 with three
    // rankings, or an empty list, gives null.
    const std::int32_t index = segment_ ? segment_->selectedIndex() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= ranks.size()) return nullptr;
    return ranks[index];
}

void ZTRankViewController::viewDidLoad() {
    ZTStoreListViewController::viewDidLoad();
    // The screen draws its own title bar, so the navigation bar stays hidden.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    initData();
    initViews();
    observeListNotifications({kRankingBooksLoadNotification, kRankingBooksLoadMoreNotification});
}

void ZTRankViewController::initData() {
    const auto& ranks = ZTTagManager::sharedManager().rankTags();
    currentTag_ = ranks.empty() ? nullptr : ranks.front();
}

void ZTRankViewController::initViews() {
    if (pendingGrid_) {
        pendingGrid_->setBackgroundColor(RGBColor(239, 239, 239));
        setListGrid(std::move(pendingGrid_));
    }
    auto grid = listGrid();
    // Tabs are built once per loaded view: viewDidUnload clears segment_, so the next load
    // rebuilds them; without a grid nothing is built.
    if (segment_ || !grid) return;
    auto& elements = ZTUIElements::sharedElements();
    const auto& ranks = ZTTagManager::sharedManager().rankTags();
    std::vector<std::shared_ptr<ZTSegementItem>> tabs;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        auto tab = std::make_shared<ZTSegementItem>(ui::Rect{0, 0, kTabWidth, kTabHeight});
        tab->titleLabel()->setText(storetext::shown(ranks[i]->tagname()));
        // The first tab starts with white text and the left-end artwork, the last takes the right
        // end, and the rest take the middle; a single ranking gets only the left end.
        if (i == 0) {
            tab->titleLabel()->setTextColor(ui::Color::white());
            tab->setNormalImage(elements.getTabLeftImage());
            tab->setSelectedImage(elements.getTabLeftSelectedImage());
        } else if (i + 1 == ranks.size()) {
            tab->setNormalImage(elements.getTabRightImage());
            tab->setSelectedImage(elements.getTabRightSelectedImage());
        } else {
            tab->setNormalImage(elements.getTabMiddleImage());
            tab->setSelectedImage(elements.getTabMiddleSelectedImage());
        }
        tabs.push_back(tab);
    }
    segment_ = std::make_shared<ZTCustomSegment>(ui::Rect{0, 0, kSegmentWidth, kTabHeight},
                                                 std::move(tabs));
    // Centred across the view, 50 points down inside the 80-point header.
    segment_->setCenter({view()->center().x, 50});
    segment_->setDelegate(std::dynamic_pointer_cast<ZTRankViewController>(shared_from_this()));
    headerView_ = std::make_shared<ui::View>(ui::Rect{0, 0, grid->frame().width(), kHeaderHeight});
    headerView_->addSubview(segment_);
    grid->setGridHeaderView(headerView_);
}

void ZTRankViewController::viewWillAppear(bool animated) {
    ZTStoreListViewController::viewWillAppear(animated);
    updateLayout(interfaceOrientation());
    // Read again on every appearance, so the tab chosen earlier stays in force and its books are
    // reloaded from the cache.
    currentTag_ = selectedRanking();
    ZTTagManager::sharedManager().setCurrentSelectedTag(currentTag_);
    aSynchLoadRankingBooksHistoryData();
}

void ZTRankViewController::viewDidUnload() {
    ZTStoreListViewController::viewDidUnload();
    titleBar_ = {};
    segment_.reset();
    headerView_.reset();
    dropListViews();
}

void ZTRankViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    ZTStoreListViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    updateLayout(orientation);
}

void ZTRankViewController::updateLayout(ui::InterfaceOrientation orientation) {
    // Portrait is 768 wide with a 930-point grid, and landscape is 1024 wide with a 674-point
    // grid; both grids start at y 43.
    const bool portrait = ui::isPortrait(orientation);
    const ui::Float width = portrait ? 768 : 1024;
    if (titleBar_.bar) titleBar_.layout(width);
    auto grid = listGrid();
    if (!grid) return;
    grid->setFrame({0, 43, width, portrait ? 930.0 : 674.0});
    if (headerView_) headerView_->setFrame({0, 0, width, kHeaderHeight});
    if (segment_) segment_->setCenter({width / 2, 50});
    reloadGrid();
}

void ZTRankViewController::customSegmentDidSelectIndex(ZTCustomSegment&, std::int32_t) {
    currentTag_ = selectedRanking();
    ZTTagManager::sharedManager().setCurrentSelectedTag(currentTag_);
    aSynchLoadRankingBooksHistoryData();
}

void ZTRankViewController::updateTableView() {
    auto ranking = selectedRanking();
    // No ranking to ask for, so only the pull-down header is reset.
    if (!ranking) {
        resetRefreshView();
        return;
    }
    // The request manager sends no "cid" for the overall ranking but keeps
    // the ranking's id with the job, so its reply is cached and announced
    // as its own.
    ZTTagRequestsManager::sharedManager().loadRankingBookWithUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), ranking->tagid(), kPageSize);
}

void ZTRankViewController::loadMoreTableView() {
    auto ranking = selectedRanking();
    if (!ranking) return;
    // Marked as loading before the request; the page number comes from the count of books already
    // shown.
    setLoadingData(true);
    ZTTagRequestsManager::sharedManager().loadMoreRankingBookWithUser(
        ZTAccountManager::sharedManager().getZentavoSnsAccount(), ranking->tagid(),
        nextPageIndex(booksArray().size()), kPageSize);
}

std::function<std::optional<ZTAPIBookList>()> ZTRankViewController::cacheReader() {
    // The tag is captured when the reader is made, so a later tab change does not alter this read;
    // without a tag it still refreshes the tag manager and then reports no cache.
    return [tag = currentTag_]() -> std::optional<ZTAPIBookList> {
        ZTTagManager::sharedManager().refreshCurrentBooksArray();
        if (!tag) return std::nullopt;
        return ZTBooksManager::sharedManager().getTagBooks(tag);
    };
}

bool ZTRankViewController::acceptsListNotification(const foundation::Notification& n) {
    auto cid = storenotifications::text(n, kListRankingIdKey);
    // A missing ranking id or no current tag rejects the notice.
    return cid && currentTag_ && currentTag_->tagid() == cid;
}

void ZTRankViewController::cacheDidLoadBooks() {
    reloadGrid();
    resetRefreshView();
}
