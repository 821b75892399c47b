/*
 * Implements the shared list machinery. It serves the grid as its data source and delegate over
 * booksArray_. Scroll callbacks drive a Normal/Pulling/Loading state machine for the header and
 * footer. A cache-first load runs behind a tagged overlay and is guarded by a read serial and a
 * reply generation. List notifications bump the generation, re-read the cache and reload.
 * setListGrid must come before any pull handling, because every step checks grid_.
 */
#include "app/Store/ZTStoreListViewController.h"

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Application/Shell/ZTTabBarController.h"
#include "app/Store/ZTBookDetailViewController.h"

#include "app/Store/ZTReaderBookCell.h"
#include "app/Supports/UI/RGBColor.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

ZTStoreListViewController::ZTStoreListViewController(std::string nibName, ListLook look)
    : ui::ViewController(std::move(nibName)), look_(std::move(look)) {}

// Removes this screen for every notification name it registered, so that no handler reaches a
// destroyed screen.
ZTStoreListViewController::~ZTStoreListViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
}

// Each partial page counts as a whole one. For example, 0 gives 0, 24 gives 24/24 = 1, and 25
// gives 1 + 1 = 2.
std::int32_t ZTStoreListViewController::nextPageIndex(std::size_t shown) {
    return static_cast<std::int32_t>(shown / kPageSize + (shown % kPageSize != 0 ? 1 : 0));
}

ui::ViewPtr ZTStoreListViewController::makeCustomHudView() {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 140, 56});
    view->setBackgroundColor(ui::Color::clear());
    auto icons = std::make_shared<ui::ImageView>(ui::Rect{10, 15, 26, 26});
    std::vector<graphics::ImagePtr> frames;
    // A missing icon image is skipped, so the animation may hold fewer than twelve frames, still
    // cycling in 2 seconds.
    for (int i = 1; i <= 12; ++i)
        if (auto image = graphics::ImageLibrary::imageNamed("icon" + std::to_string(i) + ".png"))
            frames.push_back(image);
    icons->setAnimationImages(std::move(frames));
    icons->setAnimationDuration(2.0);
    icons->startAnimating();
    view->addSubview(icons);
    auto label = std::make_shared<ui::Label>(ui::Rect{40, 15, 88, 26});
    label->setText("正在加载...");
    label->setFont(graphics::Font::boldSystemFont(14));
    label->setTextColor(RGBColor(22, 176, 247));
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setBackgroundColor(ui::Color::clear());
    view->addSubview(label);
    return view;
}

// The grid receives this controller as data source and delegate through shared_from_this, so the
// controller must already be owned by a shared_ptr. A null grid only clears grid_ and makes no
// pull views.
void ZTStoreListViewController::setListGrid(std::shared_ptr<ui::GridView> grid) {
    grid_ = std::move(grid);
    if (!grid_) return;
    auto self = std::dynamic_pointer_cast<ZTStoreListViewController>(shared_from_this());
    grid_->setDataSource(std::static_pointer_cast<ui::GridViewDataSource>(self));
    grid_->setDelegate(std::static_pointer_cast<ui::GridViewDelegate>(self));
    makePullViews();
}

void ZTStoreListViewController::dropListViews() {
    grid_.reset();
    header_.reset();
    footer_.reset();
}

// The header sits one full grid height above the content top, so only a pull down reveals it. Both
// views are created at most once, and a repeated call only makes what is missing.
void ZTStoreListViewController::makePullViews() {
    const ui::Size size = grid_->bounds().size;
    if (!header_) {
        header_ = std::make_shared<ui::RefreshHeaderView>(
            ui::Rect{0, -size.height, size.width, size.height});
        header_->setBackgroundColor(ui::Color::clear());
        grid_->insertSubview(header_, 0);
    }
    if (footer_) return;
    switch (look_.footer) {
        // Kept by the grid as its footer view, 65 points high.
        case FooterKind::GridFooter:
            footer_ = std::make_shared<ui::RefreshFooterView>(
                ui::Rect{0, 0, size.width, kGridFooterHeight});
            footer_->setBackgroundColor(ui::Color::clear());
            grid_->setGridFooterView(footer_);
            break;
        // Placed at the current content end; repositionRefreshFooterView can move it later.
        case FooterKind::TallSubview:
            footer_ = std::make_shared<ui::RefreshFooterView>(
                ui::Rect{0, grid_->contentSize().height, size.width, kTallFooterHeight});
            footer_->setBackgroundColor(ui::Color::clear());
            grid_->insertSubview(footer_, 0);
            break;
        case FooterKind::None:
            break;
    }
}

// Each name gets a handler that forwards to listNotificationArrived, where the screen's filter
// decides.
void ZTStoreListViewController::observeListNotifications(const std::vector<std::string>& names) {
    auto self = std::dynamic_pointer_cast<ZTStoreListViewController>(shared_from_this());
    auto& center = foundation::NotificationCenter::defaultCenter();
    for (const auto& name : names)
        center.addObserver(
            self, name, nullptr,
            [](ZTStoreListViewController& screen, const foundation::Notification& n) {
                screen.listNotificationArrived(n);
            });
}

void ZTStoreListViewController::setBooksArray(ZTAPIBookList books) {
    booksArray_ = std::move(books);
}

void ZTStoreListViewController::reloadGrid() {
    if (!grid_) return;
    grid_->reloadData();
    keepGridPullable();
}

// For example, with content 400 points high in a 500-point grid, the content height becomes 501.
void ZTStoreListViewController::keepGridPullable() {
    // A list shorter than the grid would put its end above the bottom edge,
    // and every small pull down would read as a pull past the end.
    if (grid_ && grid_->contentSize().height <= grid_->frame().height())
        grid_->setContentSize({grid_->contentSize().width, grid_->frame().height() + 1});
}

ui::Float ZTStoreListViewController::tableViewHeight() const {
    return grid_ ? grid_->contentSize().height : 0;
}

// For example, content 1000 high, bounds height 500 and offset 600 give 1000 - 500 - 600 = -100, a
// pull of 100 points past the end.
ui::Float ZTStoreListViewController::endOfTableView(const ui::ScrollView& scrollView) const {
    return scrollView.contentSize().height - scrollView.bounds().height() -
           scrollView.bounds().minY();
}

// The block holds its own copy of the grid pointer, which keeps the grid alive until the animation
// runs.
void ZTStoreListViewController::setInsets(const ui::EdgeInsets& insets, double duration) {
    if (!grid_) return;
    ui::Animator::animate(duration, [grid = grid_, insets] { grid->setContentInset(insets); });
}

void ZTStoreListViewController::resetRefreshView() {
    // Cleared first, so that gridWasPulled and gridWasReleased act on drags again.
    loadingData_ = false;
    setInsets({0, 0, 0, 0}, kInsetHideDuration);
    if (header_ && header_->state() != ui::PullRefreshState::Normal)
        header_->setState(ui::PullRefreshState::Normal);
    if (footer_ && footer_->state() != ui::PullRefreshState::Normal)
        footer_->setState(ui::PullRefreshState::Normal);
    keepGridPullable();
    if (look_.repositionsFooter) repositionRefreshFooterView();
    // Without the loading inset a grid left pulled down would keep showing
    // the header: it slides back to the top of its content.
    if (grid_ && !grid_->isDragging() && grid_->contentOffset().y < grid_->minimumContentOffset().y)
        grid_->setContentOffset({grid_->contentOffset().x, grid_->minimumContentOffset().y}, true);
}

// The footer's centre goes 300 points below the larger of the screen height and the content
// height, with x fixed at 160. For example, screen 568 and content 400 give y 868, while content
// 1000 gives y 1300.
void ZTStoreListViewController::repositionRefreshFooterView() {
    if (!footer_ || !grid_) return;
    const ui::Float screenHeight = ui::Screen::main().bounds().height();
    const ui::Float contentHeight = grid_->contentSize().height;
    const ui::Float y = contentHeight < screenHeight ? screenHeight + 300 : contentHeight + 300;
    footer_->setCenter({160, y});
}

void ZTStoreListViewController::beginPullDownLoad() {
    // Set before the request, so that pulls are ignored until resetRefreshView or a list
    // notification clears it. The 60-point top inset holds the header in view while loading.
    loadingData_ = true;
    if (header_) header_->setState(ui::PullRefreshState::Loading);
    setInsets({kLoadingInset, 0, 0, 0}, kInsetShowDuration);
    updateTableView();
}

void ZTStoreListViewController::beginPullUpLoad() {
    // Same as the pull-down, with a 60-point bottom inset that keeps the footer in view.
    loadingData_ = true;
    if (footer_) footer_->setState(ui::PullRefreshState::Loading);
    setInsets({0, 0, kLoadingInset, 0}, kInsetShowDuration);
    loadMoreTableView();
}

// Header: Normal becomes Pulling once the offset passes -65, and Pulling drops back to Normal
// between -65 and 0. For example, -70 gives Pulling and -30 gives Normal again. At exactly -65
// neither branch runs. The footer follows the same rules on endOfTableView. Nothing changes while
// a load is out.
void ZTStoreListViewController::gridWasPulled() {
    if (!grid_ || loadingData_) return;
    const ui::Float y = grid_->contentOffset().y;
    if (header_) {
        if (header_->state() == ui::PullRefreshState::Pulling && y > -kPullThreshold && y < 0)
            header_->setState(ui::PullRefreshState::Normal);
        else if (header_->state() == ui::PullRefreshState::Normal && y < -kPullThreshold)
            header_->setState(ui::PullRefreshState::Pulling);
    }
    if (footer_) {
        const ui::Float e = endOfTableView(*grid_);
        if (footer_->state() == ui::PullRefreshState::Pulling && e > -kPullThreshold && e < 0)
            footer_->setState(ui::PullRefreshState::Normal);
        else if (footer_->state() == ui::PullRefreshState::Normal && e < -kPullThreshold)
            footer_->setState(ui::PullRefreshState::Pulling);
    }
}

// Only the release offset matters, not the pull state. Because beginPullDownLoad sets
// loadingData_, a release past both thresholds starts only the pull-down load.
void ZTStoreListViewController::gridWasReleased() {
    if (!grid_) return;
    const ui::Float y = grid_->contentOffset().y;
    const ui::Float e = endOfTableView(*grid_);
    if (y <= -kPullThreshold && !loadingData_) beginPullDownLoad();
    if (footer_ && e <= -kPullThreshold && !loadingData_) beginPullUpLoad();
}

// Only the screen's own grid counts, and only while the finger drags; deceleration scrolls leave
// the pull states alone.
void ZTStoreListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != grid_.get() || !scrollView.isDragging()) return;
    gridWasPulled();
}

void ZTStoreListViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (&scrollView != grid_.get()) return;
    gridWasReleased();
}

// Only the screen's own grid is allowed to scroll to the top.
bool ZTStoreListViewController::scrollViewShouldScrollToTop(ui::ScrollView& scrollView) {
    return &scrollView == grid_.get();
}

std::shared_ptr<ui::ProgressOverlay> ZTStoreListViewController::cacheOverlay() const {
    return currentOverlay_.lock();
}

// The overlay covers the key window, or the screen's own view when there is none. Its tag marks it
// for hudWasHidden. The new serial makes every earlier read stale. The recorded generation lets a
// reply that arrives during the read win.
void ZTStoreListViewController::startCacheFirstLoad() {
    ui::View* over = ui::Screen::main().keyWindow();
    if (!over) over = view().get();
    auto overlay = std::make_shared<ui::ProgressOverlay>(*over);
    overlay->setTag(kCacheOverlayTag);
    overlay->setDelegate(std::dynamic_pointer_cast<ZTStoreListViewController>(shared_from_this()));
    overlay->setRemoveFromSuperViewOnHide(true);
    if (look_.overlay == OverlayLook::Icons) {
        overlay->setOpacity(0.8);
        overlay->setMargin(10);
        overlay->setCustomView(makeCustomHudView());
        overlay->setMode(ui::ProgressOverlayMode::CustomView);
    } else {
        overlay->setLabelText("正在加载...");
        overlay->label()->setTextColor(ui::Color::black());
    }
    over->addSubview(overlay);
    auto read = std::make_shared<CacheRead>();
    read->serial = ++readSerial_;
    read->generationAtStart = generation_;
    reads_[overlay.get()] = read;
    currentOverlay_ = overlay;
    // The worker only fills the read; the main thread decides whether the
    // list it found is still the one to show.
    overlay->showWhileExecuting([read, reader = cacheReader()] { read->books = reader(); }, false);
}

// Other overlays are ignored. The entry is erased before the staleness check, so reads_ never
// keeps finished reads. For example, a read begun at generation 5 is dropped once a notification
// has raised the generation to 6.
void ZTStoreListViewController::hudWasHidden(ui::ProgressOverlay& overlay) {
    if (overlay.tag() != kCacheOverlayTag) return;
    auto found = reads_.find(&overlay);
    if (found == reads_.end()) return;
    auto read = found->second;
    reads_.erase(found);
    // A later read is under way, or a reply has shown a newer list since
    // this read began: the books it found are stale.
    if (read->serial != readSerial_ || read->generationAtStart != generation_) return;
    // A cache with nothing in it (nullopt) is treated as an empty list, and so leads to
    // cacheWasEmpty.
    setBooksArray(read->books.value_or(ZTAPIBookList()));
    if (isAnyStatusFound())
        cacheDidLoadBooks();
    else
        cacheWasEmpty();
}

// The generation bump discards any cache read still under way. Here the cache reader runs at once
// on the main thread.
void ZTStoreListViewController::listNotificationArrived(const foundation::Notification& n) {
    if (!acceptsListNotification(n)) return;
    ++generation_;
    loadingData_ = false;
    setBooksArray(cacheReader()().value_or(ZTAPIBookList()));
    reloadGrid();
    resetRefreshView();
}

std::size_t ZTStoreListViewController::numberOfItemsInGridView(ui::GridView&) {
    return booksArray_.size();
}

ui::Size ZTStoreListViewController::portraitGridCellSizeForGridView(ui::GridView&) {
    return look_.slotSize;
}

std::shared_ptr<ui::GridViewCell> ZTStoreListViewController::cellForItemAtIndex(
    ui::GridView& gridView, std::size_t index) {
    auto cell =
        std::dynamic_pointer_cast<ZTReaderBookCell>(gridView.dequeueReusableCell(kCellIdentifier));
    // Background pattern or colour is set only when a cell is created; a dequeued cell keeps the
    // one it already has. The pattern wins over the colour.
    if (!cell) {
        cell = std::make_shared<ZTReaderBookCell>(
            ui::Rect{0, 0, look_.cellSize.width, look_.cellSize.height}, kCellIdentifier);
        if (look_.cellBackgroundPattern)
            cell->contentView()->setBackgroundPattern(look_.cellBackgroundPattern);
        else if (look_.cellBackground)
            cell->contentView()->setBackgroundColor(*look_.cellBackground);
    }
    if (index < booksArray_.size()) cell->setBook(booksArray_[index]);
    return cell;
}

void ZTStoreListViewController::didSelectItemAtIndex(ui::GridView& gridView, std::size_t index) {
    // The selection is cleared at once without animation; indexes past the list open nothing.
    gridView.deselectItemAtIndex(index, false);
    if (index < booksArray_.size()) openBook(booksArray_[index]);
}

// Does nothing without a navigation controller or with a null book.
void ZTStoreListViewController::openBook(const std::shared_ptr<ZTAPIBook>& book) {
    auto* nav = navigationController();
    if (!nav || !book) return;
    auto detail = std::make_shared<ZTBookDetailViewController>();
    detail->setBook(book);
    nav->pushViewController(detail, true);
}

void ZTStoreListViewController::didLocalShelfPressed() {
    // Through the store's tab bar to the shell: the local shelf, then the
    // store goes away.
    if (auto* tabs = dynamic_cast<ZTTabBarController*>(tabBarController())) {
        if (auto shell = tabs->slideController()) {
            shell->setButtonSel(0);
            shell->setSelectedIndex(0);
        }
    }
    // The dismissal happens even when no tab bar controller or side-bar shell is found.
    dismissViewController(true);
}
