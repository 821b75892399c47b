/*
 * Changes a navigation controller's screens in three ways. It can slide the incoming view in from
 * a chosen side, run a push or pop inside a view transition, or hand the change to controllers
 * that animate their own exit and entry. For the last way, a static map holds each navigation
 * controller's target controller and the stack to install. animationComplete installs that stack,
 * clears it and gives the entering controller its turn. Prepared views sit in holders kept in a
 * second static map until cleanupView frees them.
 */
#include "app/Supports/UI/UINavigationControllerCustomAnimation.h"

#include <map>
#include <optional>

#include "app/Supports/UI/UIViewTransition.h"
#include "platform/ui/NextRunLoopProxy.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewTransition.h"

namespace UINavigationControllerCustomAnimation {

namespace {

struct Stored {
    // The map key is only a raw address. This weak owner lets entries for destroyed navigation
    // controllers be found and pruned.
    std::weak_ptr<ui::NavigationController> owner;
    ControllerPtr controller;
    std::optional<std::vector<ControllerPtr>> stack;
};

std::map<const ui::NavigationController*, Stored>& store() {
    static std::map<const ui::NavigationController*, Stored> s;
    return s;
}

Stored& storedFor(const NavPtr& nav) {
    auto& s = store();
    for (auto it = s.begin(); it != s.end();) {
        // Expired entries are removed before the lookup, so a new controller at a freed address
        // starts with empty state.
        it = it->second.owner.expired() ? s.erase(it) : std::next(it);
    }
    auto& entry = s[nav.get()];
    entry.owner = nav;
    return entry;
}

// Holders made by prepareView, by the view they hold.
std::map<const ui::View*, ui::ViewPtr>& holders() {
    static std::map<const ui::View*, ui::ViewPtr> h;
    return h;
}

void slide(const NavPtr& nav, const ControllerPtr& incoming, int direction,
           std::function<void(const ui::ViewPtr& oldView)> finish) {
    auto top = nav->topViewController();
    // Without an incoming or a top controller nothing moves and finish is never called, so the
    // stack stays as it is.
    if (!incoming || !top) return;
    auto topView = top->view();
    auto inView = incoming->view();
    if (auto* parent = topView->superview()) parent->addSubview(inView);
    const ui::Rect screen = ui::Screen::main().bounds();
    UIViewTransition::transitionMoveTo(
        *inView, UIViewTransition::offscreenPointForDirection(
                     screen, inView->frame(), UIViewTransition::oppositeSlideDirection(direction)));
    ui::ViewTransition::transitionWithView(
        *nav->view(), kSlideDuration, ui::TransitionNone,
        [&] {
            nav->toolbar().setItems(incoming->toolbarItems());
            UIViewTransition::removeTransition(*inView);
            UIViewTransition::transitionMoveTo(
                *topView,
                UIViewTransition::offscreenPointForDirection(screen, inView->frame(), direction));
        },
        [finish, topView](bool) { finish(topView); });
}

}  // namespace

void setViewControllersSlide(const NavPtr& nav, std::vector<ControllerPtr> stack, int direction) {
    if (stack.empty()) return;
    auto incoming = stack.back();
    slide(nav, incoming, direction, [nav, stack](const ui::ViewPtr& oldView) {
        // The whole stack is installed without animation once the slide ends. The old view loses
        // its transition but is not removed from its superview here.
        nav->setViewControllers(stack, false);
        UIViewTransition::removeTransition(*oldView);
    });
}

void pushViewControllerSlide(const NavPtr& nav, ControllerPtr controller, int direction) {
    const auto& stack = nav->viewControllers();
    ControllerPtr incoming = controller;
    // With a null controller, the one under the top comes in. For [A, B, C], B slides in and C is
    // popped; with fewer than two controllers there is nothing to slide.
    if (!incoming && stack.size() >= 2) incoming = stack[stack.size() - 2];
    slide(nav, incoming, direction, [nav, controller](const ui::ViewPtr& oldView) {
        if (controller)
            nav->pushViewController(controller, false);
        else
            nav->popViewController(false);
        UIViewTransition::removeTransition(*oldView);
        oldView->removeFromSuperview();
    });
}

void popViewControllerSlide(const NavPtr& nav, int direction) {
    pushViewControllerSlide(nav, nullptr, direction);
}

void pushViewControllerAnimation(const NavPtr& nav, ControllerPtr controller, unsigned options) {
    ui::ViewTransition::transitionWithView(*nav->view(), kSlideDuration, options,
                                           [&] { nav->pushViewController(controller, false); });
}

void popViewControllerAnimation(const NavPtr& nav, unsigned options) {
    ui::ViewTransition::transitionWithView(*nav->view(), kSlideDuration, options,
                                           [&] { nav->popViewController(false); });
}

void pushViewControllerCustomAnimation(const NavPtr& nav, ControllerPtr controller) {
    if (!controller) return;
    auto stack = nav->viewControllers();
    stack.push_back(controller);
    setNewViewController(nav, controller);
    setNewViewControllers(nav, stack);
    prepareView(controller->view());
    auto top = nav->topViewController();
    if (auto exit = std::dynamic_pointer_cast<TransitionExitAnimating>(top)) {
        // For a push, the exit animation starts on the next run-loop pass; a pop starts it at
        // once.
        ui::NextRunLoopProxy<TransitionExitAnimating>(exit).perform(
            [controller](TransitionExitAnimating& e) { e.animateTransitionExitTo(controller); });
    } else {
        animationComplete(nav);
    }
}

void popViewControllerCustomAnimation(const NavPtr& nav) {
    auto stack = nav->viewControllers();
    if (stack.empty()) return;
    stack.pop_back();
    // A stack of one controller cannot be popped, so nothing is stored.
    if (stack.empty()) return;
    auto controller = stack.back();
    setNewViewControllers(nav, stack);
    setNewViewController(nav, controller);
    prepareView(controller->view());
    auto top = nav->topViewController();
    if (auto exit = std::dynamic_pointer_cast<TransitionExitAnimating>(top)) {
        exit->animateTransitionExitTo(controller);
    } else {
        animationComplete(nav);
    }
}

void animationComplete(const NavPtr& nav) {
    auto& stored = storedFor(nav);
    // When nothing is stored, no change is pending, so an extra call does nothing.
    if (!stored.stack) return;
    auto leaving = nav->topViewController();
    auto controller = stored.controller;
    auto stack = *stored.stack;
    if (controller) cleanupView(controller->view());
    nav->setViewControllers(stack, false);
    if (controller) controller->view()->setHidden(false);
    setNewViewControllers(nav, {});
    nav->view()->layoutIfNeeded();
    if (auto enter = std::dynamic_pointer_cast<TransitionEnterAnimating>(controller)) {
        enter->animateTransitionEnterFrom(leaving);
    } else {
        // The stored stack was cleared above, so this call returns at once.
        animationComplete(nav);
    }
}

void prepareView(const ui::ViewPtr& view) {
    if (!view) return;
    auto holder = std::make_shared<ui::View>(ui::Rect());
    view->removeFromSuperview();
    holder->addSubview(view);
    // The map keeps the holder alive. Preparing the same view again replaces its holder.
    holders()[view.get()] = holder;
}

void cleanupView(const ui::ViewPtr& view) {
    if (!view) return;
    auto it = holders().find(view.get());
    if (it == holders().end()) return;
    // A holder that is itself in a superview stays, view and all.
    if (it->second->superview()) return;
    if (view->superview() == it->second.get()) view->removeFromSuperview();
    holders().erase(it);
}

ControllerPtr newViewController(const NavPtr& nav) {
    return storedFor(nav).controller;
}

void setNewViewController(const NavPtr& nav, ControllerPtr controller) {
    storedFor(nav).controller = std::move(controller);
}

std::vector<ControllerPtr> newViewControllers(const NavPtr& nav) {
    return storedFor(nav).stack.value_or(std::vector<ControllerPtr>{});
}

bool hasNewViewControllers(const NavPtr& nav) {
    return storedFor(nav).stack.has_value();
}

void setNewViewControllers(const NavPtr& nav, std::vector<ControllerPtr> controllers) {
    auto& stored = storedFor(nav);
    if (controllers.empty())
        stored.stack.reset();
    else
        stored.stack = std::move(controllers);
}

}  // namespace UINavigationControllerCustomAnimation
