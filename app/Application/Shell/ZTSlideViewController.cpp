/*
 * Runs the app's root screen. The interface builder hands over the views through setOutlets, and
 * most methods return early while those views are missing. A side-bar press either swaps a child's
 * view into the content area through setSelectedIndex or presents a fresh store. The side bar and
 * the slide button move together by kSideBarWidth, and bShowSlideController_ records which way
 * they last went. viewDidLoad shows child 0 and schedules the bar to hide after kHideDelay
 * seconds, and the destructor cancels that request. Rotation callbacks go to every child, loaded
 * or not.
 */
#include "app/Application/Shell/ZTSlideViewController.h"

#include "app/Application/Shell/ZTTabBarController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"

ZT_DECLARE_INTERFACE(ZTSlideViewController)

namespace {

// Duration handed to the children when viewWillAppear finds the orientation changed while the
// shell was away, so they lay out for the new one.
constexpr double kRotationForwardDuration = 0.3;
// Maps a side-bar tag to the text put in the title bar and the child index to show; a child of -1
// means present the store instead.
struct ButtonRole {
    int tag;
    const char* title;  // null: the store, which leaves the title alone
    int child;
};
// didSelectButton scans every entry, so each tag must appear once, or a press would act twice.
constexpr ButtonRole kButtonRoles[] = {
    {ZTSlideViewController::kBookshelfButtonTag, "本地书架", 0},
    {ZTSlideViewController::kStoreButtonTag, nullptr, -1},
    {ZTSlideViewController::kPersonalCenterButtonTag, "用户中心", 1},
    {ZTSlideViewController::kSettingsButtonTag, "系统设置", 2},
};

// Size of the content area beside the side bar: 768 x 956 in portrait, 1024 x 700 in landscape.
// updateLayout uses it.
ui::Size contentSizeFor(ui::InterfaceOrientation orientation) {
    return ui::isPortrait(orientation) ? ui::Size{768, 956} : ui::Size{1024, 700};
}

}  // namespace

ZTSlideViewController::ZTSlideViewController() : ViewController("ZTSlideViewController") {
    ZT_LINK_INTERFACE(ZTSlideViewController);
}

// Requests are keyed by this pointer, so cancelling drops the delayed hide that viewDidLoad
// scheduled if it has not fired yet.
ZTSlideViewController::~ZTSlideViewController() {
    foundation::RunLoop::main().cancelPerformRequests(this);
}

// Called by the interface builder each time the view is built, before the buttons get their
// targets; it replaces any earlier outlets.
void ZTSlideViewController::setOutlets(
    std::shared_ptr<ui::View> navBar, std::shared_ptr<ui::ImageView> navBarBg,
    std::shared_ptr<ui::Label> titleLabel, std::shared_ptr<ui::View> slideView,
    std::shared_ptr<ui::ImageView> sideBarBg, std::shared_ptr<ui::View> containerView,
    std::shared_ptr<ui::Button> slideButton, std::shared_ptr<ui::ImageView> coverImageView) {
    navBar_ = std::move(navBar);
    navBarBg_ = std::move(navBarBg);
    titleLabel_ = std::move(titleLabel);
    slideView_ = std::move(slideView);
    sideBarBg_ = std::move(sideBarBg);
    containerView_ = std::move(containerView);
    slideButton_ = std::move(slideButton);
    coverImageView_ = std::move(coverImageView);
}

// Searches the side bar's view tree by tag. Null when there is no side bar or the tagged view is
// not a button.
ui::Button* ZTSlideViewController::sideBarButton(int tag) const {
    if (!slideView_) return nullptr;
    return dynamic_cast<ui::Button*>(slideView_->viewWithTag(tag));
}

// Views of the old children are removed only if already loaded, so unloaded ones are not built
// just to be discarded. Null entries are skipped and later children move up: {a, null, b} puts b
// at index 1.
void ZTSlideViewController::setViewControllers(
    std::vector<std::shared_ptr<ui::ViewController>> controllers) {
    for (auto& child : viewControllers_) {
        if (child->isViewLoaded()) child->viewIfLoaded()->removeFromSuperview();
        child->removeFromParentViewController();
    }
    viewControllers_.clear();
    for (auto& child : controllers) {
        if (!child) continue;
        addChildViewController(child);
        viewControllers_.push_back(child);
    }
}

// Null while selectedIndex_ is -1 (before the first selection or after an unload) or past the end.
std::shared_ptr<ui::ViewController> ZTSlideViewController::shownChild() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(viewControllers_.size()))
        return nullptr;
    return viewControllers_[selectedIndex_];
}

// displayViewAtIndex must run before selectedIndex_ changes, because it compares against the old
// index to tell a reselect from a switch. An out-of-range index shows nothing, but it is still
// stored and passed to the hook.
void ZTSlideViewController::setSelectedIndex(int index) {
    displayViewAtIndex(index);
    selectedIndex_ = index;
    didSelectIndex(index);
}

// A reselect pops the child's navigation stack to its root and returns. A switch first calls
// view() so the outlets exist, then hides every view already in the container and shows the chosen
// one at the container's bounds. Earlier children's views stay in the container, hidden, so they
// are moved to the front rather than added again.
void ZTSlideViewController::displayViewAtIndex(int index) {
    if (index < 0 || index >= static_cast<int>(viewControllers_.size())) return;
    auto child = viewControllers_[index];
    if (index == selectedIndex_) {
        if (auto* nav = dynamic_cast<ui::NavigationController*>(child.get()))
            nav->popToRootViewController(true);
        return;
    }
    view();
    if (!containerView_) return;
    for (auto& subview : containerView_->subviews()) subview->setHidden(true);
    auto childView = child->view();
    childView->setHidden(false);
    childView->setFrame(containerView_->bounds());
    child->viewWillAppear(false);
    if (childView->superview() == containerView_.get()) {
        containerView_->bringSubviewToFront(childView.get());
    } else {
        containerView_->addSubview(childView);
    }
}

// Walks tags 1001 to 1004 and selects only the one at offset n; for n = -1 or 4 every button is
// cleared.
void ZTSlideViewController::setButtonSel(int n) {
    for (int i = 0; i < 4; ++i) {
        if (auto* button = sideBarButton(kBookshelfButtonTag + i)) button->setSelected(i == n);
    }
}

// The highlight changes first. The store entry presents the store and leaves the title and the
// shown child as they were. Every other entry sets its title and shows child 0, 1 or 2. A tag
// missing from the table clears every highlight and does nothing else.
void ZTSlideViewController::didSelectButton(ui::Control& button) {
    const int tag = button.tag();
    setButtonSel(tag - kBookshelfButtonTag);
    for (const auto& role : kButtonRoles) {
        if (role.tag != tag) continue;
        if (role.child < 0) {
            makeTabController();
        } else {
            if (titleLabel_) titleLabel_->setText(role.title);
            setSelectedIndex(role.child);
        }
    }
}

// Each press builds a new store. The store's link back is weak, and so is lastTabController_, so
// neither object owns the other.
void ZTSlideViewController::makeTabController() {
    auto store = ZTTabBarController::makeStore();
    store->setSlideController(std::static_pointer_cast<ZTSlideViewController>(shared_from_this()));
    store->setModalTransitionStyle(ui::ModalTransitionStyle::FlipHorizontal);
    lastTabController_ = store;
    presentViewController(store, true);
}

void ZTSlideViewController::setSlideImage(const char* name) {
    if (slideButton_)
        slideButton_->setImage(graphics::ImageLibrary::imageNamed(name), ui::ControlStateNormal);
}

// The flag flips before acting. drag.png marks a shown bar and drag_right.png a hidden one, which
// matches the interface file, where the bar starts shown with drag.png.
void ZTSlideViewController::didClickBtn(ui::Control&) {
    bShowSlideController_ = !bShowSlideController_;
    if (bShowSlideController_) {
        showSlideController();
        setSlideImage("drag.png");
    } else {
        hideSlideController();
        setSlideImage("drag_right.png");
    }
}

// Acts only if the bar is still out, so a bar the user already hid is not toggled back. Clearing
// the flag keeps the next didClickBtn in step.
void ZTSlideViewController::handleHideSlideTimer() {
    if (!bShowSlideController_) return;
    bShowSlideController_ = false;
    hideSlideController();
    setSlideImage("drag_right.png");
}

// Side bar to x 0, content to x 106. The slide button moves 106 right from wherever it is, so show
// and hide must alternate, as the flag ensures.
void ZTSlideViewController::showSlideController() {
    if (!slideView_ || !containerView_ || !slideButton_) return;
    ui::Animator::animate(kSlideDuration, [&] {
        slideView_->setFrame({0, kTitleBarHeight, kSideBarWidth, kSideBarHeight});
        auto content = containerView_->frame();
        containerView_->setFrame(
            {kSideBarWidth, kTitleBarHeight, content.width(), content.height()});
        auto button = slideButton_->frame();
        slideButton_->setFrame(
            {button.x() + kSideBarWidth, button.y(), button.width(), button.height()});
    });
}

// Mirror of showSlideController: the side bar goes to x -106, out of view, the content to x 0, and
// the button 106 left.
void ZTSlideViewController::hideSlideController() {
    if (!slideView_ || !containerView_ || !slideButton_) return;
    ui::Animator::animate(kSlideDuration, [&] {
        slideView_->setFrame({-kSideBarWidth, kTitleBarHeight, kSideBarWidth, kSideBarHeight});
        auto content = containerView_->frame();
        containerView_->setFrame({0, kTitleBarHeight, content.width(), content.height()});
        auto button = slideButton_->frame();
        slideButton_->setFrame(
            {button.x() - kSideBarWidth, button.y(), button.width(), button.height()});
    });
}

// The content's x follows the flag (106 or 0). The slide button keeps its x and is centred on the
// content's height: a 64-high button sits at (956 - 64) / 2 + 48 = 494 in portrait and (700 - 64)
// / 2 + 48 = 366 in landscape.
void ZTSlideViewController::updateLayout(ui::InterfaceOrientation orientation) {
    if (!containerView_ || !slideButton_) return;
    const ui::Size size = contentSizeFor(orientation);
    const ui::Float x = bShowSlideController_ ? kSideBarWidth : 0;
    containerView_->setFrame({x, kTitleBarHeight, size.width, size.height});
    auto button = slideButton_->frame();
    slideButton_->setFrame({button.x(), (size.height - button.height()) / 2 + kTitleBarHeight,
                            button.width(), button.height()});
}

// Refits only a loaded view of the shown child; an unloaded one is not built here.
void ZTSlideViewController::sizeShownChild() {
    auto child = shownChild();
    if (child && child->isViewLoaded() && containerView_)
        child->viewIfLoaded()->setFrame(containerView_->bounds());
}

// selectedIndex_ is reset first so that setSelectedIndex(0) is a switch and actually shows child
// 0. orientation_ keeps the orientation at load for viewWillAppear to compare against. The timer
// holds the shell only weakly, so a destroyed shell is never touched.
void ZTSlideViewController::viewDidLoad() {
    selectedIndex_ = -1;
    orientation_ = static_cast<int>(interfaceOrientation());
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    bShowSlideController_ = true;
    setButtonSel(0);
    setSelectedIndex(0);
    auto self = std::static_pointer_cast<ZTSlideViewController>(shared_from_this());
    std::weak_ptr<ZTSlideViewController> weak = self;
    foundation::RunLoop::main().performAfterDelay(this, kHideDelay, [weak] {
        if (auto shell = weak.lock()) shell->handleHideSlideTimer();
    });
}

// After this, methods that need the side bar, the content area or the slide button return early
// until the view is loaded again.
void ZTSlideViewController::viewDidUnload() {
    selectedIndex_ = -1;
    containerView_.reset();
    slideView_.reset();
    sideBarBg_.reset();
    slideButton_.reset();
    coverImageView_.reset();
}

// Compares against the orientation recorded in viewDidLoad, not the last rotation. Only children 0
// and 1 are told they appear. The shown child is resized last, after updateLayout has set the
// container's new frame.
void ZTSlideViewController::viewWillAppear(bool animated) {
    const auto current = interfaceOrientation();
    updateLayout(current);
    if (static_cast<int>(current) != orientation_) {
        for (auto& child : viewControllers_)
            child->willAnimateRotationToInterfaceOrientation(current, kRotationForwardDuration);
    }
    // The settings page is not told: it reads nothing when it appears.
    if (selectedIndex_ == 0 || selectedIndex_ == 1) {
        if (auto child = shownChild()) child->viewWillAppear(animated);
    }
    sizeShownChild();
}

// Every orientation is accepted.
bool ZTSlideViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) {
    return true;
}

void ZTSlideViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                             double duration) {
    ViewController::willRotateToInterfaceOrientation(orientation, duration);
    for (auto& child : viewControllers_)
        child->willRotateToInterfaceOrientation(orientation, duration);
}

// The children hear of the rotation before the shell re-lays out its own views in the same
// animation.
void ZTSlideViewController::willAnimateRotationToInterfaceOrientation(
    ui::InterfaceOrientation orientation, double duration) {
    ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
    for (auto& child : viewControllers_)
        child->willAnimateRotationToInterfaceOrientation(orientation, duration);
    updateLayout(orientation);
}

// The shown child is refitted to the container that updateLayout already resized, before the base
// class and the children hear the rotation is done.
void ZTSlideViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    sizeShownChild();
    ViewController::didRotateFromInterfaceOrientation(from);
    for (auto& child : viewControllers_) child->didRotateFromInterfaceOrientation(from);
}
