/*
 * Builds and runs the store shown modally from the shell. makeStore makes the tabs; viewDidLoad
 * moves the platform's own bar below the view and builds a custom bar of four image buttons;
 * updateLayout places that bar for each orientation. The first three buttons switch tabs through
 * setSelectedIndex, which keeps the highlighted button in step with the tab. The fourth calls back
 * to the shell to show the personal centre and then dismisses the store. The link to the shell is
 * weak, so without a shell that button only dismisses.
 */
#include "app/Application/Shell/ZTTabBarController.h"

#include "app/Application/Shell/ZTSlideViewController.h"
#include "app/Supports/UI/ZTUIElements.h"
#include "platform/ui/ControllerClassRegistry.h"
#include "platform/ui/NavigationController.h"

namespace {

// The order gives tab indices 0 to 2, which buttons 1000 to 1002 select.
constexpr const char* kStoreScreens[] = {"ZTBookStoreViewController", "ZTRankViewController",
                                         "ZTClassificationViewController"};

// The shell depends on none of the store's code.
std::shared_ptr<ui::ViewController> makeStoreScreen(const std::string& name) {
    // When the name is not registered, or making it gives null, a plain ViewController is used, so
    // the store always has three tabs.
    auto& registry = ui::ControllerClassRegistry::shared();
    auto screen = registry.hasClass(name) ? registry.make(name, name) : nullptr;
    return screen ? screen : std::make_shared<ui::ViewController>();
}

constexpr ui::Float kButtonTop = 1;
// Buttons are 128 wide, so each row steps by one width and the buttons touch: 105 to 617 across
// 768 in portrait, 260 to 772 across 1024 in landscape.
constexpr ui::Float kPortraitButtonX[] = {105, 233, 361, 489};
constexpr ui::Float kLandscapeButtonX[] = {260, 388, 516, 644};

// Index 3, and any index not listed, gets the personal-centre image.
graphics::ImagePtr buttonImage(int index) {
    auto& elements = ZTUIElements::sharedElements();
    switch (index) {
        case 0:
            return elements.getRecommendImage();
        case 1:
            return elements.getRankImage();
        case 2:
            return elements.getClassicImage();
        default:
            return elements.getPersonalImage();
    }
}

}  // namespace

std::shared_ptr<ZTTabBarController> ZTTabBarController::makeStore() {
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    for (const char* name : kStoreScreens)
        tabs.push_back(std::make_shared<ui::NavigationController>(makeStoreScreen(name)));
    // Fourth tab, with no root screen; its button leaves the store through didEnterPersonalCenter
    // instead of selecting it.
    tabs.push_back(std::make_shared<ui::NavigationController>());
    auto store = std::make_shared<ZTTabBarController>();
    store->setViewControllers(std::move(tabs));
    return store;
}

// The base class loads first, then the platform bar is moved away before the custom bar is built
// over the same edge.
void ZTTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    hideTabbar(true, false);
    makeCustomTabBar();
}

// Places the platform bar at y equal to the view's height, just under the bottom edge. The hidden
// flag is not read, and animated requests do nothing.
void ZTTabBarController::hideTabbar(bool, bool animated) {
    if (animated) return;
    const ui::Rect bounds = view()->bounds();
    tabBar()->setFrame({0, bounds.height(), bounds.width(), bounds.height()});
}

ui::Button* ZTTabBarController::tabButton(int tag) const {
    if (!customTabBar_) return nullptr;
    return dynamic_cast<ui::Button*>(customTabBar_->viewWithTag(tag));
}

// Buttons start at the portrait positions and are tagged 1000 to 1003. The first starts selected,
// and the call to updateLayout at the end moves them for landscape.
void ZTTabBarController::makeCustomTabBar() {
    auto root = view();
    const ui::Rect bounds = root->bounds();
    customTabBar_ = std::make_shared<ui::View>(
        ui::Rect{0, bounds.height() - kCustomTabBarHeight, bounds.width(), kCustomTabBarHeight});
    customTabBar_->setBackgroundColor(ui::Color::clear());
    imageView_ = std::make_shared<ui::ImageView>(customTabBar_->bounds());
    imageView_->setImage(ZTUIElements::sharedElements().getTabBackImage());
    customTabBar_->addSubview(imageView_);
    auto self = std::static_pointer_cast<ZTTabBarController>(shared_from_this());
    auto selectedBackground = ZTUIElements::sharedElements().getTabBarSelectedImage();
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_shared<ui::Button>(
            ui::ButtonType::Custom,
            ui::Rect{kPortraitButtonX[i], kButtonTop, kButtonWidth, kButtonHeight});
        button->setTag(kFirstButtonTag + i);
        button->setImage(buttonImage(i), ui::ControlStateNormal);
        button->setBackgroundImage(selectedBackground, ui::ControlStateSelected);
        // Only i = 3 (tag 1003) leaves the store; the others switch tabs.
        if (i + kFirstButtonTag == kPersonalCenterButtonTag) {
            button->addTarget(self, &ZTTabBarController::didEnterPersonalCenter, ui::TouchUpInside);
        } else {
            button->addTarget(self, &ZTTabBarController::didButtonClicked, ui::TouchUpInside);
        }
        button->setSelected(i == 0);
        customTabBar_->addSubview(button);
    }
    root->addSubview(customTabBar_);
    // The store may open in landscape, with no rotation to come and place the bar.
    updateLayout(interfaceOrientation());
}

// The bar sits on the bottom edge of the view: at y 968 (portrait) and 712
// (landscape) when the view covers the whole screen, above the bottom edge
// by the same 56 points when the status bar takes the top of the screen.
void ZTTabBarController::updateLayout(ui::InterfaceOrientation orientation) {
    // The bar's width is the whole screen width for the orientation (768 or 1024), not the view's
    // width. Its y comes from the loaded view's height, or the screen height if the view is not
    // loaded.
    if (!customTabBar_) return;
    const bool portrait = ui::isPortrait(orientation);
    const ui::Size screen = portrait ? ui::Size{768, 1024} : ui::Size{1024, 768};
    const ui::Float height = isViewLoaded() ? viewIfLoaded()->bounds().height() : screen.height;
    customTabBar_->setFrame({0, height - kCustomTabBarHeight, screen.width, kCustomTabBarHeight});
    imageView_->setFrame(customTabBar_->bounds());
    const ui::Float* xs = portrait ? kPortraitButtonX : kLandscapeButtonX;
    for (int i = 0; i < 4; ++i) {
        if (auto* button = tabButton(kFirstButtonTag + i))
            button->setFrame({xs[i], kButtonTop, kButtonWidth, kButtonHeight});
    }
}

// An index outside 0 to 3 finds no button and changes nothing.
void ZTTabBarController::setButtonSelected(int index, bool selected) {
    if (auto* button = tabButton(kFirstButtonTag + index)) button->setSelected(selected);
}

// Pressing the current tab's button again pops that tab's navigation stack to its root.
// setSelectedIndex then moves the highlight, and the pressed button is marked selected as well.
void ZTTabBarController::didButtonClicked(ui::Control& button) {
    const int index = button.tag() - kFirstButtonTag;
    setButtonSelected(selectedIndex(), false);
    if (index == selectedIndex()) {
        if (auto* nav = dynamic_cast<ui::NavigationController*>(selectedViewController().get()))
            nav->popToRootViewController(true);
    }
    setSelectedIndex(index);
    button.setSelected(true);
}

// The old button must be cleared before the base class changes selectedIndex(), or the new index
// would be read instead of the old.
void ZTTabBarController::setSelectedIndex(int index) {
    setButtonSelected(selectedIndex(), false);
    TabBarController::setSelectedIndex(index);
    setButtonSelected(index, true);
}

// On the shell this highlights side button 2 (the personal centre) and shows child 1. The store is
// dismissed either way.
void ZTTabBarController::didEnterPersonalCenter(ui::Control&) {
    if (auto shell = slideController()) {
        shell->setButtonSel(2);
        shell->setSelectedIndex(1);
    }
    dismissViewController(true);
}

bool ZTTabBarController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) {
    return true;
}

void ZTTabBarController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    TabBarController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    // Runs after the base class so the view's height it reads is already the new one.
    updateLayout(orientation);
}
