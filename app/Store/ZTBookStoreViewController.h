/*
 * ZTBookStoreViewController joins the list screen base with three banner and segment roles, and
 * points each of them at itself. The interface file supplies the title bar and a content view.
 * viewDidLoad builds the banner, segment and grid inside that content view, then starts the focus
 * and latest requests. Appearing starts the banner timer and disappearing stops it. Focus items
 * live in focusArray_, which serves as both the banner's item count and the source of its cells.
 */
#pragma once
// The store's first page: a banner of featured books and book lists that
// advances every 6 seconds, above a switch between the latest and the
// classic recommendations, whose books fill the grid with pull-to-refresh
// and paging. An overlay covers the first load until the banner's reply.

#include <memory>
#include <vector>

#include "app/Store/ZTCollectionView.h"
#include "app/Store/ZTCustomSegment.h"
#include "app/Store/ZTStoreListViewController.h"
#include "app/Store/ZTStoreTitleBar.h"
#include "platform/foundation/RunLoop.h"

class ZTBookStoreViewController : public ZTStoreListViewController,
                                  public ZTCollectionViewDataSource,
                                  public ZTCollectionViewDelegate,
                                  public ZTCustomSegmentDelegate {
  public:
    // In seconds; this is the period of the repeating banner timer.
    static constexpr double kBannerInterval = 6.0;
    // The two items are 140 wide and fill the 280-wide segment side by side; their height of 45
    // fits inside the segment's 50.
    static constexpr ui::Float kSegmentItemWidth = 140;
    static constexpr ui::Float kSegmentItemHeight = 45;

    // Made from the interface file "ZTBookStoreViewController".
    ZTBookStoreViewController();
    // Invalidates the banner timer if one exists.
    ~ZTBookStoreViewController() override;

    // The banner's height in an orientation.
    static ui::Float bannerHeight(ui::InterfaceOrientation orientation);

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::GridView>& recommendGridView() const { return listGrid(); }
    const std::shared_ptr<ZTCollectionView>& focusBanner() const { return focusBanner_; }
    const std::shared_ptr<ZTCustomSegment>& segmentControl() const { return segment_; }
    const ZTAPIBookList& focusArray() const { return focusArray_; }
    const std::shared_ptr<ui::ProgressOverlay>& hud() const { return hud_; }
    // changeBanner only moves the banner while this is true, and startAnimation sets it.
    bool bAnimation() const { return bAnimation_; }
    const foundation::TimerHandle& hotBannerTimer() const { return hotBannerTimer_; }
    const ZTStoreTitleBar& titleBar() const { return titleBar_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;

    void addNotifications();
    // Does nothing; the banner is built in initGridView.
    void initTopBanner() {}
    void initGridView();
    void initData();
    void showHUD();
    static ui::ViewPtr makeHomeHudView();
    void updateLayout(ui::InterfaceOrientation orientation);

    void startAnimation();
    void stopAnimation();
    void didChangeBanner();
    void changeBanner();

    std::uint32_t numberOfItemsInCollectionView(ZTCollectionView& collectionView) override;
    ui::ViewPtr collectionViewCellForItemAtIndex(ZTCollectionView& collectionView,
                                                 std::uint32_t index) override;
    void collectionViewDidSelectItemAtIndex(ZTCollectionView& collectionView,
                                            std::uint32_t index) override;
    void customSegmentDidSelectIndex(ZTCustomSegment& segment, std::int32_t index) override;
    void didGetFocusNotif();

    // The views the interface file hands over before viewDidLoad runs.
    struct InterfaceViews {
        ZTStoreTitleBar titleBar;
        std::shared_ptr<ui::View> contentView;
    };
    void setInterfaceViews(InterfaceViews views);

  protected:
    void updateTableView() override;
    void loadMoreTableView() override;
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override;
    bool acceptsListNotification(const foundation::Notification& notification) override;
    // The home screen reads no cache behind an overlay.
    void cacheWasEmpty() override {}

  private:
    static ListLook look();
    // False while there is no segment, so the latest list is used before initGridView runs and
    // after an unload.
    bool showsClassic() const { return segment_ && segment_->selectedIndex() != 0; }
    std::shared_ptr<ZTSegementItem> segmentItem(const std::string& title, graphics::ImagePtr normal,
                                                graphics::ImagePtr selected) const;

    ZTStoreTitleBar titleBar_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::View> headerContainer_;
    std::shared_ptr<ZTCollectionView> focusBanner_;
    std::shared_ptr<ZTCustomSegment> segment_;
    std::shared_ptr<ui::ProgressOverlay> hud_;
    // A copy of the manager's focus list, taken in initData and again in didGetFocusNotif.
    ZTAPIBookList focusArray_;
    bool bAnimation_ = false;
    // Kept so that startAnimation can reuse a running timer, and so that stopAnimation and the
    // destructor can invalidate it.
    foundation::TimerHandle hotBannerTimer_;
};
