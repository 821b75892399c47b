#pragma once
// The application's root screen: a narrow side bar of four buttons on the
// left that slides in and out, a title bar, and a content area on the right
// that shows one of three children (0 the bookshelf, 1 the personal centre,
// 2 the settings). The side bar's second button opens the store as a modal
// tab bar, built afresh on every press; the store and the children call back
// to switch the shown child and the highlighted button. Made from the
// interface file of its class name. Main thread only.

#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

class ZTTabBarController;

class ZTSlideViewController : public ui::ViewController {
  public:
    static constexpr int kBookshelfButtonTag = 1001;
    static constexpr int kStoreButtonTag = 1002;
    static constexpr int kPersonalCenterButtonTag = 1003;
    static constexpr int kSettingsButtonTag = 1004;
    static constexpr ui::Float kSideBarWidth = 106;
    static constexpr ui::Float kSideBarHeight = 712;
    static constexpr ui::Float kTitleBarHeight = 48;
    static constexpr double kSlideDuration = 0.4;
    static constexpr double kHideDelay = 5.0;

    ZTSlideViewController();
    ~ZTSlideViewController() override;

    // The children in index order; views of the old ones leave the content area.
    void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers);
    const std::vector<std::shared_ptr<ui::ViewController>>& viewControllers() const {
        return viewControllers_;
    }
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    // Highlights side-bar button 1001 + n alone (none for n outside 0 to 3).
    void setButtonSel(int n);
    bool bShowSlideController() const { return bShowSlideController_; }
    int orientation() const { return orientation_; }

    // Actions of the side bar and the slide button.
    void didSelectButton(ui::Control& button);
    void didClickBtn(ui::Control& button);
    void showSlideController();
    void hideSlideController();
    void handleHideSlideTimer();
    // Builds the store (a fresh tab bar over fresh store screens) and presents it.
    void makeTabController();
    // The store last presented, for tests; null until the first press.
    std::shared_ptr<ZTTabBarController> lastTabController() const {
        return lastTabController_.lock();
    }
    void updateLayout(ui::InterfaceOrientation orientation);

    // Outlets, connected by the interface file.
    const std::shared_ptr<ui::View>& slideView() const { return slideView_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::Button>& slideButton() const { return slideButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& navBar() const { return navBar_; }
    void setOutlets(std::shared_ptr<ui::View> navBar, std::shared_ptr<ui::ImageView> navBarBg,
                    std::shared_ptr<ui::Label> titleLabel, std::shared_ptr<ui::View> slideView,
                    std::shared_ptr<ui::ImageView> sideBarBg,
                    std::shared_ptr<ui::View> containerView,
                    std::shared_ptr<ui::Button> slideButton,
                    std::shared_ptr<ui::ImageView> coverImageView);
    ui::Button* sideBarButton(int tag) const;

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                          double duration) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

  protected:
    void displayViewAtIndex(int index);
    // A hook for subclasses; does nothing here.
    virtual void didSelectIndex(int index) {}

  private:
    std::shared_ptr<ui::ViewController> shownChild() const;
    void sizeShownChild();
    void setSlideImage(const char* name);

    std::vector<std::shared_ptr<ui::ViewController>> viewControllers_;
    int selectedIndex_ = -1;
    int orientation_ = 0;
    bool bShowSlideController_ = false;
    std::shared_ptr<ui::View> navBar_;
    std::shared_ptr<ui::ImageView> navBarBg_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> slideView_;
    std::shared_ptr<ui::ImageView> sideBarBg_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Button> slideButton_;
    std::shared_ptr<ui::ImageView> coverImageView_;
    std::weak_ptr<ZTTabBarController> lastTabController_;
};
