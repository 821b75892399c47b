/*
 * Builds the store home screen. Its grid's header holds the focus banner and, below it, the
 * latest/classic segment, and this controller serves as the banner's data source and delegate and
 * as the segment's delegate. initData shows an overlay and requests the focus items and the first
 * latest page. didGetFocusNotif then fills the banner, reveals the segment and hides the overlay.
 * While the screen is visible a repeating timer advances the banner. The segment's selection
 * decides which list is requested, which cached tag is read and which load notifications are
 * accepted.
 */
#include "app/Store/ZTBookStoreViewController.h"

#include "app/Application/Shell/ZTTabBarController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Store/ZTBookListBooksViewController.h"
#include "app/Store/ZTRecommendBookListCell.h"
#include "app/Store/ZTStoreText.h"
#include "app/Supports/UI/RGBColor.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "app/Supports/WebImage/UIImageViewWebCache.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

ZT_DECLARE_INTERFACE(ZTBookStoreViewController)

namespace {

// Banner cells are 20 points taller than the banner itself: 282 against 262 in portrait, 368
// against 348 in landscape.
constexpr ui::Float kBannerCellHeightPortrait = 282;
constexpr ui::Float kBannerCellHeightLandscape = 368;
constexpr ui::Float kSegmentWidth = 280;
constexpr ui::Float kSegmentHeight = 50;
// The segment's centre lies this far below the banner.
constexpr ui::Float kSegmentCentreBelowBanner = 35;
// The segment is 50 high and centred 35 below the banner, so it spans 10 to 60 below the banner
// and ends flush with the header's bottom.
constexpr ui::Float kHeaderBelowBanner = 60;

// Looked up on each request so that the current account is the one sent.
std::shared_ptr<ZTUser> signedInUser() {
    return ZTAccountManager::sharedManager().getZentavoSnsAccount();
}

}  // namespace

ZTStoreListViewController::ListLook ZTBookStoreViewController::look() {
    ListLook look;
    look.footer = FooterKind::GridFooter;
    look.cellSize = {320, 100};
    look.slotSize = {340, 150};
    look.cellBackground = RGBColor(239, 239, 239);
    return look;
}

ZTBookStoreViewController::ZTBookStoreViewController()
    : ZTStoreListViewController("ZTBookStoreViewController", look()) {
    ZT_LINK_INTERFACE(ZTBookStoreViewController);
}

ZTBookStoreViewController::~ZTBookStoreViewController() {
    // Stops the repeating banner timer together with the screen.
    if (hotBannerTimer_) hotBannerTimer_->invalidate();
}

ui::Float ZTBookStoreViewController::bannerHeight(ui::InterfaceOrientation orientation) {
    return ui::isPortrait(orientation) ? 262 : 348;
}

void ZTBookStoreViewController::setInterfaceViews(InterfaceViews views) {
    titleBar_ = std::move(views.titleBar);
    // Only the container is kept; initGridView builds the grid inside it.
    contentView_ = std::move(views.contentView);
}

void ZTBookStoreViewController::viewDidLoad() {
    ZTStoreListViewController::viewDidLoad();
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    // Observers are added before initData sends the focus request, so the reply reaches
    // didGetFocusNotif.
    addNotifications();
    initTopBanner();
    initGridView();
    initData();
    // Re-lays out the tab bar for the current orientation, but only when it is a
    // ZTTabBarController.
    if (auto* tabs = dynamic_cast<ZTTabBarController*>(tabBarController()))
        tabs->updateLayout(interfaceOrientation());
}

void ZTBookStoreViewController::addNotifications() {
    auto self = std::dynamic_pointer_cast<ZTBookStoreViewController>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().addObserver(
        self, kGetFocusRecommendNotification, nullptr,
        [](ZTBookStoreViewController& screen, const foundation::Notification&) {
            screen.didGetFocusNotif();
        });
    // All four list notifications are heard, and acceptsListNotification keeps only those for the
    // segment currently shown.
    observeListNotifications({kLatestBooksLoadNotification, kLatestBooksLoadMoreNotification,
                              kClassicRecommendLoadNotification,
                              kClassicRecommendLoadMoreNotification});
}

std::shared_ptr<ZTSegementItem> ZTBookStoreViewController::segmentItem(
    const std::string& title, graphics::ImagePtr normal, graphics::ImagePtr selected) const {
    auto item =
        std::make_shared<ZTSegementItem>(ui::Rect{0, 0, kSegmentItemWidth, kSegmentItemHeight});
    item->titleLabel()->setText(title);
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    return item;
}

void ZTBookStoreViewController::initGridView() {
    // Without a content view from the interface file, no grid, banner or segment is built.
    if (!contentView_) return;
    const ui::Float G = bannerHeight(interfaceOrientation());
    const ui::Size size = contentView_->bounds().size;
    auto grid = std::make_shared<ui::GridView>(ui::Rect{0, 0, size.width, size.height});
    // The content is one point taller than the grid, so it always exceeds the visible height.
    grid->setContentSize({size.width, size.height + 1});
    grid->setBackgroundColor(RGBColor(239, 239, 239));
    contentView_->addSubview(grid);

    auto self = std::dynamic_pointer_cast<ZTBookStoreViewController>(shared_from_this());
    headerContainer_ =
        std::make_shared<ui::View>(ui::Rect{0, 0, size.width, G + kHeaderBelowBanner});
    // One row and one column give one focus item per banner page.
    focusBanner_ = ZTCollectionView::create({0, 0, size.width, G});
    focusBanner_->setShowsHorizontalScrollIndicator(false);
    focusBanner_->setNumberOfRows(1);
    focusBanner_->setNumberOfColumns(1);
    focusBanner_->setCollectionDataSource(
        std::static_pointer_cast<ZTCollectionViewDataSource>(self));
    focusBanner_->setCollectionDelegate(std::static_pointer_cast<ZTCollectionViewDelegate>(self));
    headerContainer_->addSubview(focusBanner_);

    auto& elements = ZTUIElements::sharedElements();
    auto latest =
        segmentItem("最新推荐", elements.getTabLeftImage(), elements.getTabLeftSelectedImage());
    latest->titleLabel()->setTextColor(ui::Color::white());
    auto classic =
        segmentItem("经典推荐", elements.getTabRightImage(), elements.getTabRightSelectedImage());
    segment_ = std::make_shared<ZTCustomSegment>(ui::Rect{0, 0, kSegmentWidth, kSegmentHeight},
                                                 std::vector{latest, classic});
    // Stays hidden until didGetFocusNotif shows it.
    segment_->setHidden(true);
    segment_->setDelegate(std::static_pointer_cast<ZTCustomSegmentDelegate>(self));
    // In portrait the banner is 262 high, so the segment's centre sits at y 297, horizontally
    // under the banner's centre.
    segment_->setCenter({focusBanner_->center().x, G + kSegmentCentreBelowBanner});
    headerContainer_->addSubview(segment_);
    grid->setGridHeaderView(headerContainer_);
    setListGrid(grid);
}

void ZTBookStoreViewController::initData() {
    showHUD();
    auto focus = ZTBookListsManager::sharedManager().focusArray();
    // Fills the banner from the manager's current focus list while the fresh request is pending,
    // or leaves it empty.
    focusArray_ = focus ? *focus : ZTAPIBookList();
    auto& requests = ZTTagRequestsManager::sharedManager();
    requests.getFocusRecommendWithUser(signedInUser());
    requests.loadLatestBookWithUser(signedInUser(), kPageSize);
}

ui::ViewPtr ZTBookStoreViewController::makeHomeHudView() {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 194, 82});
    view->setBackgroundColor(ui::Color::clear());
    auto frames = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 194, 82});
    std::vector<graphics::ImagePtr> images;
    // Frames 1.png to 12.png form a one-second loop, and any frame missing from the library is
    // skipped.
    for (int i = 1; i <= 12; ++i)
        if (auto image = graphics::ImageLibrary::imageNamed(std::to_string(i) + ".png"))
            images.push_back(image);
    frames->setAnimationImages(std::move(images));
    frames->setAnimationDuration(1.0);
    frames->startAnimating();
    view->addSubview(frames);
    return view;
}

void ZTBookStoreViewController::showHUD() {
    // The overlay covers the key window, or the screen's own view when there is no key window.
    ui::View* over = ui::Screen::main().keyWindow();
    if (!over) over = view().get();
    hud_ = std::make_shared<ui::ProgressOverlay>(*over);
    hud_->setTag(kCacheOverlayTag);
    hud_->setDelegate(std::dynamic_pointer_cast<ZTBookStoreViewController>(shared_from_this()));
    over->addSubview(hud_);
    hud_->setOpacity(0.8);
    hud_->setMargin(10);
    hud_->setCustomView(makeHomeHudView());
    hud_->setMode(ui::ProgressOverlayMode::CustomView);
    // Once hidden, the overlay removes itself from the view it was added to.
    hud_->setRemoveFromSuperViewOnHide(true);
    hud_->show(true);
}

void ZTBookStoreViewController::viewWillAppear(bool animated) {
    ZTStoreListViewController::viewWillAppear(animated);
    updateLayout(interfaceOrientation());
    startAnimation();
}

void ZTBookStoreViewController::viewWillDisappear(bool animated) {
    // The banner timer stops before the base class handles the disappearance.
    stopAnimation();
    ZTStoreListViewController::viewWillDisappear(animated);
}

void ZTBookStoreViewController::viewDidUnload() {
    ZTStoreListViewController::viewDidUnload();
    titleBar_ = {};
    contentView_.reset();
    headerContainer_.reset();
    focusBanner_.reset();
    segment_.reset();
    // Releases the views built in initGridView and the grid held by the base class.
    dropListViews();
}

void ZTBookStoreViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    ZTStoreListViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    updateLayout(orientation);
}

void ZTBookStoreViewController::updateLayout(ui::InterfaceOrientation orientation) {
    const bool portrait = ui::isPortrait(orientation);
    const ui::Float E = bannerHeight(orientation);
    const ui::Float width = portrait ? 768 : 1024;
    if (titleBar_.bar) titleBar_.layout(width);
    if (!contentView_) return;
    contentView_->setFrame({0, 43, width, portrait ? 930.0 : 674.0});
    auto grid = listGrid();
    if (!grid) return;
    grid->setFrame(contentView_->bounds());
    if (focusBanner_) {
        focusBanner_->setFrame({0, 0, contentView_->bounds().width(), E});
        // The current page is read before reloadData and scrolled back to afterwards, so a
        // rotation keeps the same focus item showing.
        const auto page = static_cast<int>(focusBanner_->currentPage());
        focusBanner_->reloadData();
        focusBanner_->scrollToPage(page);
    }
    if (segment_) segment_->setCenter({focusBanner_->center().x, E + kSegmentCentreBelowBanner});
    if (headerContainer_) {
        // The header is detached and set again so the grid takes it at its new height of E + 60.
        grid->setGridHeaderView(nullptr);
        headerContainer_->setFrame({0, 0, grid->frame().width(), E + kHeaderBelowBanner});
        grid->setGridHeaderView(headerContainer_);
    }
    reloadGrid();
}

void ZTBookStoreViewController::startAnimation() {
    // If a timer is already running, only the flag is turned back on and no second timer is
    // scheduled.
    if (hotBannerTimer_ && hotBannerTimer_->isValid()) {
        bAnimation_ = true;
        return;
    }
    auto weak = std::weak_ptr<ZTBookStoreViewController>(
        std::dynamic_pointer_cast<ZTBookStoreViewController>(shared_from_this()));
    hotBannerTimer_ = foundation::RunLoop::main().scheduleTimer(
        kBannerInterval, true,
        [weak] {
            if (auto screen = weak.lock()) screen->didChangeBanner();
        },
        weak);
    bAnimation_ = true;
}

void ZTBookStoreViewController::stopAnimation() {
    if (hotBannerTimer_) hotBannerTimer_->invalidate();
}

void ZTBookStoreViewController::didChangeBanner() {
    auto weak = std::weak_ptr<ZTBookStoreViewController>(
        std::dynamic_pointer_cast<ZTBookStoreViewController>(shared_from_this()));
    // Hands the step to the main run loop, again through a weak pointer.
    foundation::RunLoop::performOnMain(
        [weak] {
            if (auto screen = weak.lock()) screen->changeBanner();
        },
        true);
}

void ZTBookStoreViewController::changeBanner() {
    if (!bAnimation_ || !focusBanner_ || focusArray_.empty()) return;
    // Wraps to the first item: with 3 focus items on page 2, next is 3, which is not below 3, so
    // the banner scrolls to page 0.
    const std::uint32_t next = focusBanner_->currentPage() + 1;
    focusBanner_->scrollToPage(next < focusArray_.size() ? static_cast<int>(next) : 0);
}

std::uint32_t ZTBookStoreViewController::numberOfItemsInCollectionView(ZTCollectionView&) {
    return static_cast<std::uint32_t>(focusArray_.size());
}

ui::ViewPtr ZTBookStoreViewController::collectionViewCellForItemAtIndex(
    ZTCollectionView& collectionView, std::uint32_t index) {
    // The cell height follows the orientation at the time the cell is made.
    const ui::Float h = ui::isPortrait(interfaceOrientation()) ? kBannerCellHeightPortrait
                                                               : kBannerCellHeightLandscape;
    auto cell = std::make_shared<ZTRecommendBookListCell>(
        ui::Rect{0, 0, collectionView.frame().width(), h});
    cell->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell->imageView()->setClipsToBounds(true);
    cell->defaultImageView()->setImage(ZTUIElements::sharedElements().getDefaultFocusImage());
    cell->setBackgroundPattern(graphics::ImageLibrary::imageNamed("focusDefaultBg.png"));
    // The cover is only requested for an index inside focusArray_.
    if (index < focusArray_.size())
        UIImageViewWebCache::setImageWithURL(cell->imageView(),
                                             storetext::shown(focusArray_[index]->cover()));
    return cell;
}

void ZTBookStoreViewController::collectionViewDidSelectItemAtIndex(ZTCollectionView&,
                                                                   std::uint32_t index) {
    if (index >= focusArray_.size()) return;
    auto item = focusArray_[index];
    // Items whose type() is 1 go to openBook; every other type is shown as a book list.
    if (item->type() == 1) {
        openBook(item);
        return;
    }
    // The manager's current list is set before the list screen is pushed.
    ZTBookListsManager::sharedManager().setCurrentSelectedBookList(item);
    auto list = std::make_shared<ZTBookListBooksViewController>();
    list->setBookList(item);
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void ZTBookStoreViewController::didGetFocusNotif() {
    auto focus = ZTBookListsManager::sharedManager().focusArray();
    focusArray_ = focus ? *focus : ZTAPIBookList();
    if (focusBanner_) focusBanner_->reloadData();
    if (segment_) segment_->setHidden(false);
    // The overlay shown by initData ends here, on the focus reply.
    if (hud_) hud_->hide(true);
}

void ZTBookStoreViewController::customSegmentDidSelectIndex(ZTCustomSegment&, std::int32_t index) {
    auto& requests = ZTTagRequestsManager::sharedManager();
    // Index 0 requests the first latest page; any other index requests the first classic page.
    if (index != 0)
        requests.loadClassicRecommendBookWithUser(signedInUser(), kPageSize);
    else
        requests.loadLatestBookWithUser(signedInUser(), kPageSize);
}

void ZTBookStoreViewController::updateTableView() {
    auto& requests = ZTTagRequestsManager::sharedManager();
    if (showsClassic())
        requests.loadClassicRecommendBookWithUser(signedInUser(), kPageSize);
    else
        requests.loadLatestBookWithUser(signedInUser(), kPageSize);
}

void ZTBookStoreViewController::loadMoreTableView() {
    auto& requests = ZTTagRequestsManager::sharedManager();
    // The page index comes from the number of books already loaded.
    const std::int32_t pi = nextPageIndex(booksArray().size());
    if (showsClassic())
        requests.loadMoreClassicRecommendBookWithUser(signedInUser(), pi, kPageSize);
    else
        requests.loadMoreLatestBookWithUser(signedInUser(), pi, kPageSize);
}

std::function<std::optional<ZTAPIBookList>()> ZTBookStoreViewController::cacheReader() {
    auto& tags = ZTTagManager::sharedManager();
    // The tag is chosen when the reader is made, so a later segment change does not redirect a
    // reader that already exists.
    return [tag = showsClassic() ? tags.classicTag() : tags.latestTag()] {
        return ZTBooksManager::sharedManager().getTagBooks(tag);
    };
}

bool ZTBookStoreViewController::acceptsListNotification(const foundation::Notification& n) {
    const bool latest =
        n.name == kLatestBooksLoadNotification || n.name == kLatestBooksLoadMoreNotification;
    // With classic shown, a latest notification gives latest true against false and is rejected; a
    // classic one gives false against false and is accepted.
    return latest == !showsClassic();
}
