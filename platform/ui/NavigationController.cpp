/*
 * Keeps a stack of child controllers under a navigation bar and an optional bottom toolbar, and
 * moves between them with a sideways slide. push, pop, popTo and setViewControllers change stack_
 * and the parent–child links, then hand the old and new top to transition. transition loads and
 * places the new view, sends appearance and delegate calls, updates the bar, and removes the old
 * view when the slide ends. The bar and toolbar are created lazily and placed by layoutChrome from
 * barHidden_ and toolbarHidden_; hiding them only moves them off screen by sliding. Until the view
 * is loaded, stack changes only refresh the bar, and loadView installs the top view later.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // Runs before any view or bar exists, so its transition only records the stack; loadView shows
    // the root later.
    if (root) setViewControllers({root});
}

void NavigationController::loadView() {
    auto view = std::make_shared<View>(Screen::main().applicationFrame());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->setClipsToBounds(true);
    setView(view);
    // These calls create the bar and toolbar if they are missing, so the raw bar_ and toolbar_
    // below are non-null.
    navigationBar();
    toolbar();
    view->addSubview(bar_);
    view->addSubview(toolbar_);
    layoutChrome();
    if (auto top = topViewController()) {
        auto child = top->view();
        child->setFrame(contentFrameFor(*top));
        child->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Index 0 puts the child view below the bar and toolbar.
        view->insertSubview(child, 0);
    }
    // Needed because the constructor's updateBar ran before bar_ existed and did nothing.
    updateBar();
}

NavigationBar& NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = std::make_shared<NavigationBar>(
            Rect(0, 0, Screen::main().bounds().width(), NavigationBar::kHeight));
        // The back button always pops one level with animation.
        bar_->setOnBack([this] { popViewController(true); });
    }
    return *bar_;
}

Toolbar& NavigationController::toolbar() {
    if (!toolbar_) {
        toolbar_ = std::make_shared<Toolbar>(Rect(0, 0, 0, Toolbar::kHeight));
        // A new toolbar starts hidden unless setToolbarHidden(false) came first.
        toolbar_->setHidden(toolbarHidden_);
    }
    return *toolbar_;
}

Rect NavigationController::contentFrame() const {
    const Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Screen::main().applicationFrame();
    const Float top = barHidden_ ? 0 : NavigationBar::kHeight;
    const Float bottom = toolbarHidden_ ? 0 : Toolbar::kHeight;
    // A shown bar and a hidden toolbar on 320×460 bounds give {0, 44, 320, 416}.
    return {0, top, b.width(), b.height() - top - bottom};
}

Rect NavigationController::contentFrameFor(const ViewController& child) const {
    Rect frame = contentFrame();
    // Only the full-screen, bar-hidden case with a child that lays out normally moves the child
    // down by the status bar height.
    if (!wantsFullScreenLayout() || !barHidden_ || child.wantsFullScreenLayout()) return frame;
    const Float top = Screen::kStatusBarHeight;
    return {frame.x(), frame.y() + top, frame.width(), frame.height() - top};
}

void NavigationController::layoutChrome() {
    if (!viewIfLoaded()) return;
    const Rect b = viewIfLoaded()->bounds();
    // A hidden bar sits just above the top edge and a hidden toolbar just below the bottom, so
    // animating this layout slides them in or out.
    bar_->setFrame(
        {0, barHidden_ ? -NavigationBar::kHeight : 0, b.width(), NavigationBar::kHeight});
    toolbar_->setFrame({0, toolbarHidden_ ? b.height() : b.height() - Toolbar::kHeight, b.width(),
                        Toolbar::kHeight});
    if (auto top = topViewController(); top && top->isViewLoaded()) {
        top->viewIfLoaded()->setFrame(contentFrameFor(*top));
    }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // A repeated value is ignored. Before loading, only the flag changes and loadView applies it.
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    if (!viewIfLoaded()) return;
    // The bar is unhidden before it slides in but hidden only after it slides out. The callback
    // checks the flag again in case a later call has reversed it.
    if (!hidden) bar_->setHidden(false);
    slideChrome(animated, [](NavigationController& nav) {
        if (nav.barHidden_) nav.bar_->setHidden(true);
    });
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
    if (hidden == toolbarHidden_) return;
    toolbarHidden_ = hidden;
    // Creates the toolbar if needed and keeps it visible while it slides. The end callback then
    // sets the final hidden state.
    toolbar().setHidden(false);
    if (!viewIfLoaded()) {
        toolbar_->setHidden(hidden);
        return;
    }
    slideChrome(animated, [](NavigationController& nav) {
        nav.toolbar_->setHidden(nav.toolbarHidden_);
    });
}

void NavigationController::slideChrome(bool animated, void (*done)(NavigationController&)) {
    if (!animated) {
        layoutChrome();
        done(*this);
        return;
    }
    // The slide may outlive the controller: its end then has nothing to do.
    Animator::animate(
        0.2, [this] { layoutChrome(); },
        [alive = weak_from_this(), this, done](bool) {
            // The callback holds the controller only weakly, so an animation outlasting it does
            // not keep it alive.
            if (auto self = alive.lock()) done(*this);
        });
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    // Only the top child receives appearance calls forwarded from this controller.
    if (auto top = topViewController()) return {top};
    return {};
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
    // A presented controller decides first, then the top child, and with an empty stack the base
    // behaviour.
    if (presentedViewController())
        return presentedViewController()->shouldAutorotateToInterfaceOrientation(o);
    auto top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(o)
               : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

void NavigationController::updateBar() {
    if (!bar_) return;
    NavigationItem* top = stack_.empty() ? nullptr : &stack_.back()->navigationItem();
    // The back item is the second from the top, so a one-item stack shows no back button.
    NavigationItem* back =
        stack_.size() < 2 ? nullptr : &stack_[stack_.size() - 2]->navigationItem();
    bar_->setItems(top, back);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
    // Null and already-stacked controllers are ignored, so one controller never appears twice.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    transition(from, controller, 1, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped.
    if (stack_.size() < 2) return nullptr;
    auto from = stack_.back();
    stack_.pop_back();
    transition(from, topViewController(), -1, animated);
    // The parent link is cut only after the transition has started with the controller as its
    // source.
    from->removeFromParentViewController();
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* target, bool animated) {
    auto it = std::find_if(stack_.begin(), stack_.end(),
                           [&](const auto& c) { return c.get() == target; });
    // Nothing is popped when the target is not on the stack or is already on top.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Popped controllers are returned bottom first, in stack order.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(from, topViewController(), -1, animated);
    for (auto& c : popped) c->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(
    bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    auto from = topViewController();
    // Controllers left out of the new list lose their parent. Those kept stay attached, and
    // addChildViewController below is called for them again.
    for (auto& c : stack_) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            c->removeFromParentViewController();
    }
    stack_.clear();
    for (auto& c : controllers) {
        // Skips null entries and repeats, keeping the first occurrence.
        if (!c || std::find(stack_.begin(), stack_.end(), c) != stack_.end()) continue;
        addChildViewController(c);
        stack_.push_back(c);
    }
    // A stack replacement always slides like a push. An empty list transitions to no controller.
    transition(from, topViewController(), 1, animated);
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
                                      std::shared_ptr<ViewController> to, int direction,
                                      bool animated) {
    // The same top, for example after setViewControllers keeps it, needs only the bar redrawn.
    if (from == to) {
        updateBar();
        return;
    }
    auto container = viewIfLoaded();
    if (!container) {
        updateBar();
        return;
    }
    const bool onScreen = isAppeared() || appearance() == Appearance::Appearing;
    // Off screen there are no appearance calls and no slide.
    animated = animated && onScreen;
    // Loads the incoming view before the delegate hears willShow.
    if (to) to->view();
    if (auto d = delegate_.lock(); d && to) d->willShowViewController(*this, *to, animated);
    // The outgoing controller begins disappearing before the incoming one begins appearing, and
    // they end in the same order in finish.
    if (onScreen && from) from->beginAppearanceTransition(false, animated);
    if (onScreen && to) to->beginAppearanceTransition(true, animated);
    const Rect content = to ? contentFrameFor(*to) : contentFrame();
    const Float width = container->bounds().width();
    if (to) {
        auto view = to->view();
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // A push slides the new view in over the old one; a pop uncovers it.
        const Float start = direction > 0 ? width : -width / 3;
        view->setFrame(animated ? content.offsetBy(start, 0) : content);
        // A push stacks the new view above the old and a pop below it. Without an old view in the
        // container, the new view goes to the back.
        if (from && from->isViewLoaded() && from->viewIfLoaded()->superview() == container.get()) {
            if (direction > 0)
                container->insertSubviewAbove(view, from->viewIfLoaded().get());
            else
                container->insertSubviewBelow(view, from->viewIfLoaded().get());
        } else {
            container->insertSubview(view, 0);
        }
    }
    updateBar();
    // finish holds the controller strongly, so it lives until the slide ends.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    auto finish = [self, from, to, onScreen, animated](bool) {
        // The old view is left in place if that controller is the top again when the slide ends.
        if (from && from->isViewLoaded() && from != self->topViewController())
            from->viewIfLoaded()->removeFromSuperview();
        if (onScreen && from) from->endAppearanceTransition();
        if (onScreen && to) to->endAppearanceTransition();
        if (auto d = self->delegate_.lock(); d && to)
            d->didShowViewController(*self, *to, animated);
    };
    if (!animated) {
        finish(true);
        return;
    }
    Animator::animate(
        kTransitionDuration,
        [&] {
            if (to) to->viewIfLoaded()->setFrame(content);
            if (from && from->isViewLoaded()) {
                from->viewIfLoaded()->setFrame(
                    content.offsetBy(direction > 0 ? -width / 3 : width, 0));
            }
        },
        finish);
}

}  // namespace ui
