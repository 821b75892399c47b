#pragma once
// The user centre ("用户中心"): a grid of the books on the signed-in user's
// cloud shelf, read from the shelf cache first, then from the service when
// the cache holds none of the shown shelf type, when the user pulls, or
// when the own account changes. A tap opens the book's page on the shell's
// navigation controller. Made from the interface file
// "ZTPersonalCenterController"; the shell forwards its appearance and
// rotation. Main thread only, except the cache read on the overlay's worker.

#include <memory>

#include "app/Store/ZTCustomSegment.h"
#include "app/Store/ZTCustomSegmentDelegate.h"
#include "app/Store/ZTStoreListViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class ZTSlideViewController;

class ZTPersonalCenterController : public ZTStoreListViewController,
                                   public ZTCustomSegmentDelegate {
  public:
    ZTPersonalCenterController();
    ~ZTPersonalCenterController() override;

    void setSliderController(std::weak_ptr<ZTSlideViewController> shell) {
        sliderController_ = std::move(shell);
    }
    std::shared_ptr<ZTSlideViewController> sliderController() const {
        return sliderController_.lock();
    }

    // Nothing makes a shelf-type chooser; without one the centre shows type 0.
    std::shared_ptr<ZTCustomSegment> categorySegment;
    // Outlets of the interface file.
    ui::ViewPtr topBannerView;
    std::shared_ptr<ui::ImageView> topBannerImageView;
    std::shared_ptr<ui::Label> titleLabel;

    std::int32_t shownShelfType() const;

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;

    void initViews();
    void initNotifications();
    void updateLayout(ui::InterfaceOrientation orientation);
    void aSynchLoadPersonalShelfBooksHistoryData();
    void customSegmentDidSelectIndex(ZTCustomSegment& segment, std::int32_t index) override;
    void _changeUserNotif(const foundation::Notification& notification);
    // Shows the local bookshelf over the centre.
    void didLocalShelfPressed();

  protected:
    void updateTableView() override;
    void loadMoreTableView() override;
    std::function<std::optional<ZTAPIBookList>()> cacheReader() override;
    bool acceptsListNotification(const foundation::Notification&) override { return true; }
    // A cached shelf ends a pull still loading: the header goes back to normal.
    void cacheDidLoadBooks() override;
    void cacheWasEmpty() override { updateTableView(); }
    void openBook(const std::shared_ptr<ZTAPIBook>& book) override;

  private:
    std::weak_ptr<ZTSlideViewController> sliderController_;
};
