/*
 * Hosts child controllers behind a bottom bar of equal-width title buttons. tabs_ holds the
 * children, selected_ the shown index, bar_ the lazily made bar, and buttons_ one button per tab.
 * show inserts the selected child's view under the bar, sized to the area above it. While this
 * controller is on screen, show brackets the swap with appearance transitions. View work waits
 * until the root view is loaded: until then the setters only record state, and loadView later
 * builds the buttons and shows the selection.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/Screen.h"

namespace ui {

void TabBarController::loadView() {
    auto view = std::make_shared<View>(Screen::main().applicationFrame());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->setBackgroundColor(Color::black());
    setView(view);
    view->addSubview(tabBar());
    // Buttons need bar_ and tabs_, so this follows adding the bar; previous -1 means there is no
    // outgoing view.
    rebuildBar();
    show(selected_, -1);
}

const ViewPtr& TabBarController::tabBar() {
    // Made on the first call and sized from the application frame, so it exists before loadView
    // adds it.
    if (!bar_) {
        const Rect b = Screen::main().applicationFrame();
        bar_ =
            std::make_shared<View>(Rect(0, b.height() - kTabBarHeight, b.width(), kTabBarHeight));
        bar_->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
        bar_->setBackgroundColor(Color::fromWhite(0.1));
    }
    return bar_;
}

Rect TabBarController::contentFrame() const {
    const Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Screen::main().applicationFrame();
    // The content area is the root view's bounds less the bar height at the bottom; for example,
    // 480 tall gives 431.
    return {0, 0, b.width(), b.height() - kTabBarHeight};
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> list) {
    auto old = selectedViewController();
    const bool onScreen = isAppeared();
    // The outgoing child disappears and leaves the hierarchy before the children are replaced.
    // Appearance calls are made only while this controller is on screen.
    if (old && onScreen) old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
    if (old && onScreen) old->endAppearanceTransition();
    for (auto& c : tabs_) c->removeFromParentViewController();
    tabs_.clear();
    for (auto& c : list) {
        // Null entries are dropped, and the selection resets to the first tab.
        if (!c) continue;
        addChildViewController(c);
        tabs_.push_back(c);
    }
    selected_ = 0;
    if (!viewIfLoaded()) return;
    rebuildBar();
    show(0, -1);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<int>(tabs_.size())) return nullptr;
    return tabs_[selected_];
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(tabs_.size()) || index == selected_) return;
    const int previous = selected_;
    selected_ = index;
    if (viewIfLoaded()) show(index, previous);
}

void TabBarController::show(int index, int previous) {
    auto view = viewIfLoaded();
    const bool onScreen = isAppeared();
    std::shared_ptr<ViewController> old =
        previous >= 0 && previous < static_cast<int>(tabs_.size()) ? tabs_[previous] : nullptr;
    auto next = selectedViewController();
    // Loads the incoming child's view before its appearance transition begins.
    if (next) next->view();
    if (onScreen && old) old->beginAppearanceTransition(false, false);
    if (onScreen && next) next->beginAppearanceTransition(true, false);
    if (old && old->isViewLoaded()) old->viewIfLoaded()->removeFromSuperview();
    if (next) {
        auto child = next->view();
        child->setFrame(contentFrame());
        child->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        // Inserting under bar_ keeps the bar above the content.
        view->insertSubviewBelow(child, bar_.get());
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(static_cast<int>(i) == index);
    if (onScreen && old) old->endAppearanceTransition();
    if (onScreen && next) next->endAppearanceTransition();
}

void TabBarController::rebuildBar() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    if (tabs_.empty()) return;
    // Buttons split the bar width evenly: four tabs in a 320-point bar are 80 wide, at x 0, 80,
    // 160 and 240.
    const Float width = bar_->bounds().width() / tabs_.size();
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto button =
            std::make_shared<Button>(ButtonType::Custom, Rect(width * i, 0, width, kTabBarHeight));
        button->setAutoresizingMask(FlexibleWidth | FlexibleLeftMargin | FlexibleRightMargin);
        button->setTitle(tabs_[i]->title(), ControlStateNormal);
        button->setTitleColor(Color::gray(), ControlStateNormal);
        button->setTitleColor(Color::white(), ControlStateSelected);
        const int index = static_cast<int>(i);
        button->addAction(
            [this, index](Control&) {
                auto target = tabs_[index];
                auto d = delegate_.lock();
                // The delegate can veto the tap. A tap on the current tab changes nothing but
                // still reports didSelect.
                if (d && !d->shouldSelectViewController(*this, *target)) return;
                setSelectedIndex(index);
                if (d) d->didSelectViewController(*this, *target);
            },
            TouchUpInside);
        bar_->addSubview(button);
        buttons_.push_back(button);
    }
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() const {
    // Only the selected child is forwarded appearance events.
    if (auto s = selectedViewController()) return {s};
    return {};
}

bool TabBarController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) {
    // A presented controller decides rotation first, then the selected child, and then the base
    // class when no child is selected.
    if (presentedViewController())
        return presentedViewController()->shouldAutorotateToInterfaceOrientation(o);
    auto s = selectedViewController();
    return s ? s->shouldAutorotateToInterfaceOrientation(o)
             : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

}  // namespace ui
