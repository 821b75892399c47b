#pragma once
// The store's modal root: a tab-bar controller whose own bar is moved out
// of sight and replaced by a custom bar of four image buttons along the
// bottom. Tags 1000 to 1002 show the store home, the rankings and the
// categories; 1003 leaves the store for the personal centre through the
// side-bar shell. Built afresh by the shell on every press of its store
// button. Main thread only.

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TabBarController.h"

class ZTSlideViewController;

class ZTTabBarController : public ui::TabBarController {
  public:
    static constexpr ui::Float kCustomTabBarHeight = 56;
    static constexpr ui::Float kButtonWidth = 128;
    static constexpr ui::Float kButtonHeight = 52;
    static constexpr int kFirstButtonTag = 1000;
    static constexpr int kPersonalCenterButtonTag = 1003;

    ZTTabBarController() = default;
    // The store: fresh store home, rankings and categories screens (made by
    // class name; a plain page where a name is not registered), each in a
    // navigation controller, and a fourth, empty navigation controller.
    static std::shared_ptr<ZTTabBarController> makeStore();

    void setSlideController(std::weak_ptr<ZTSlideViewController> controller) {
        slideController_ = std::move(controller);
    }
    std::shared_ptr<ZTSlideViewController> slideController() const {
        return slideController_.lock();
    }

    const std::shared_ptr<ui::View>& customTabBar() const { return customTabBar_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    ui::Button* tabButton(int tag) const;

    // Moves the platform's own bar below the view (only when not animated).
    void hideTabbar(bool hidden, bool animated);
    void makeCustomTabBar();
    void updateLayout(ui::InterfaceOrientation orientation);
    void didButtonClicked(ui::Control& button);
    void didEnterPersonalCenter(ui::Control& button);
    // Switches the tab and the selected button together.
    void setSelectedIndex(int index);

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                   double duration) override;

  private:
    void setButtonSelected(int index, bool selected);

    std::shared_ptr<ui::View> customTabBar_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::weak_ptr<ZTSlideViewController> slideController_;
};
