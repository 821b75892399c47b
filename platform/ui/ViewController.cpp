/*
 * Gives a screen a lazily made root view, tracks whether that view is appearing or disappearing,
 * and keeps a tree of child controllers. The view comes from a registered interface builder when
 * one exists under the nib name, and otherwise is a plain white view. The controller sets itself
 * as the view's next responder. Appearance and rotation calls are passed on to the children from
 * childrenForAppearance, and rotation also to the presented controller. The static helpers install
 * a root controller in a window as its rotation client and find the frontmost controller from
 * there.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController(std::string nibName) : nibName_(std::move(nibName)) {}

// The view does not retain its controller, and children hold a plain parent pointer, so both links
// are cleared here.
ViewController::~ViewController() {
    if (view_) view_->setNextResponderOverride(nullptr);
    for (auto& child : children_) child->parent_ = nullptr;
}

ViewPtr ViewController::view() {
    // loading_ stops recursion when loadView or a builder calls view() before the view is set.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        // Falls back to a plain view if an overridden loadView set none.
        if (!view_) setView(std::make_shared<View>(Screen::main().applicationFrame()));
        loading_ = false;
        // Runs after loading_ is cleared, so view() inside viewDidLoad returns the loaded view.
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewPtr view) {
    // The view being replaced no longer points back to this controller.
    if (view_) view_->setNextResponderOverride(nullptr);
    view_ = std::move(view);
    if (view_) view_->setNextResponderOverride(this);
}

void ViewController::loadView() {
    if (!nibName_.empty() && InterfaceBuilderRegistry::shared().hasBuilder(nibName_)) {
        auto top = InterfaceBuilderRegistry::shared().load(nibName_, this);
        // A builder may connect the view itself (the owner's view outlet).
        if (!view_) setView(std::dynamic_pointer_cast<View>(top));
        if (view_) return;
        // Falls through to the default view after the warning.
        foundation::logWarning("ui: interface file \"%s\" gave no view", nibName_.c_str());
    }
    auto view = std::make_shared<View>(Screen::main().applicationFrame());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->setBackgroundColor(Color::white());
    setView(view);
}

void ViewController::didReceiveMemoryWarning() {
    // Only a view that is not in a window is unloaded.
    if (!view_ || view_->window()) return;
    setView(nullptr);
    viewDidUnload();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    appearanceAnimated_ = animated;
    if (appearing) {
        // A repeated begin in the same direction is ignored, and the children are not told again.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        appearance_ = Appearance::Appearing;
        // Ensures the view is loaded before viewWillAppear.
        view();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing)
            return;
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    for (auto& child : childrenForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // Without a transition under way nothing happens, and the children are not told.
        return;
    }
    for (auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // Adding a child to the parent it already has is ignored; a child of another parent is taken
    // from it first.
    if (!child || child->parent_ == this) return;
    child->removeFromParentViewController();
    child->parent_ = this;
    children_.push_back(child);
}

void ViewController::removeFromParentViewController() {
    if (!parent_) return;
    // Needs the controller to be owned by a shared_ptr; the reference keeps it alive while it is
    // erased from its siblings.
    auto keep = shared_from_this();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_ = nullptr;
}

NavigationController* ViewController::navigationController() const {
    // Returns the nearest enclosing navigation controller.
    for (auto* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (auto* p = parent_; p; p = p->parent_) {
        if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
    }
    return nullptr;
}

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    // Also sets the navigation item's title.
    navigationItem_.setTitle(title);
}

InterfaceOrientation ViewController::interfaceOrientation() const {
    return Screen::main().interfaceOrientation();
}

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
    // A presented controller decides; otherwise only portrait is allowed.
    if (presented_) return presented_->shouldAutorotateToInterfaceOrientation(orientation);
    return orientation == InterfaceOrientation::Portrait;
}

void ViewController::forwardRotation(const std::function<void(ViewController&)>& fn) {
    for (auto& child : childrenForAppearance()) fn(*child);
    // Copied first, so the presented controller stays alive while the call runs.
    if (auto presented = presented_) fn(*presented);
}

void ViewController::willRotateToInterfaceOrientation(InterfaceOrientation orientation,
                                                      double duration) {
    forwardRotation(
        [&](ViewController& c) { c.willRotateToInterfaceOrientation(orientation, duration); });
}

void ViewController::willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation,
                                                               double duration) {
    forwardRotation([&](ViewController& c) {
        c.willAnimateRotationToInterfaceOrientation(orientation, duration);
    });
}

void ViewController::didRotateFromInterfaceOrientation(InterfaceOrientation from) {
    forwardRotation([&](ViewController& c) { c.didRotateFromInterfaceOrientation(from); });
}

Responder* ViewController::nextResponder() const {
    // Together with View::nextResponder this makes the chain run view, then controller, then the
    // view's superview.
    return view_ ? view_->superview() : nullptr;
}

void ViewController::setRootViewController(Window& window,
                                           std::shared_ptr<ViewController> controller) {
    // The old root gets a complete disappearance, with its view removed between the begin and end
    // calls.
    if (auto old = rootViewController(window)) {
        old->beginAppearanceTransition(false, false);
        if (old->view_) old->view_->removeFromSuperview();
        old->endAppearanceTransition();
    }
    // The window's rotation client marks the root controller; a null controller clears it and adds
    // no view.
    window.setRotationClient(controller);
    if (!controller) return;
    auto view = controller->view();
    // A full-screen layout takes the whole window; otherwise the view gets the application frame.
    view->setFrame(controller->fullScreenLayout_ ? window.bounds()
                                                 : Screen::main().applicationFrame());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    controller->beginAppearanceTransition(true, false);
    // Index 0 puts the root view beneath every other view in the window.
    window.insertSubview(view, 0);
    controller->endAppearanceTransition();
}

std::shared_ptr<ViewController> ViewController::frontViewController(const Window& window) {
    auto front = rootViewController(window);
    // Follows presented controllers first, then the last child from childrenForAppearance. The
    // walk stops when that list is empty or its last entry is null.
    while (front) {
        if (auto presented = front->presentedViewController()) {
            front = presented;
            continue;
        }
        const auto shown = front->childrenForAppearance();
        if (shown.empty() || !shown.back()) break;
        front = shown.back();
    }
    return front;
}

std::shared_ptr<ViewController> ViewController::rootViewController(const Window& window) {
    // Null when the window's rotation client is not a ViewController.
    return std::dynamic_pointer_cast<ViewController>(window.rotationClient());
}

}  // namespace ui
