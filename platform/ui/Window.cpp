/*
 * Makes a window the root of the view tree. The status bar is kept in front of everything, and
 * parked above the top edge when hidden. Touches go to the touch router while a one-finger tap on
 * the bar is tracked alongside; such a tap scrolls the single eligible scroll view to its top.
 * Keyboard text goes to the first responder, keys go up the responder chain, and wheel turns go to
 * the innermost scroll view that can follow them. rotateTo asks the rotation client, then calls
 * its will, animate and did hooks around a resize to the new screen bounds.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Animator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBarView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTree.h"

namespace ui {

// Uses the screen's current bounds, so a window built after a rotation matches the new
// orientation.
Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const Rect& frame) : View(frame), router_(*this) {
    // Full width at the top; placeStatusBar then moves it above the top edge if the bar is hidden.
    statusBar_ =
        std::make_shared<StatusBarView>(Rect(0, 0, frame.width(), Screen::kStatusBarHeight));
    addSubview(statusBar_);
    placeStatusBar();
}

Window::~Window() {
    // Clears the screen's key window only if it is still this one, so another key window is left
    // alone.
    if (Screen::main().keyWindow() == this) Screen::main().setKeyWindow(nullptr);
}

void Window::makeKeyAndVisible() {
    Screen::main().setKeyWindow(this);
    setHidden(false);
    placeStatusBar();
}

void Window::didAddSubview(View* subview) {
    // The status bar stays above everything the application adds.
    if (statusBar_ && subview != statusBar_.get()) bringSubviewToFront(statusBar_.get());
}

void Window::sendTouches(TouchPhase phase, const std::vector<TouchInput>& touches,
                         double timestamp) {
    // Tracked before dispatch, so at Began the router's touch count covers only touches already
    // down; the scroll comes after the router has delivered the ending phase.
    const bool statusBarTap = followStatusBarTouch(phase, touches);
    router_.dispatch(phase, touches, timestamp);
    if (statusBarTap) scrollToTopFromStatusBar();
}

bool Window::followStatusBarTouch(TouchPhase phase, const std::vector<TouchInput>& touches) {
    // Only a single touch inside the shown bar qualifies; the bar's frame is in window
    // coordinates, the same space as touch locations.
    const bool inBar = statusBar_ && !Screen::main().isStatusBarHidden() && touches.size() == 1 &&
                       statusBar_->frame().contains(touches.front().location);
    switch (phase) {
        case TouchPhase::Began:
            // A finger that lands while another touch is already down never starts a tap.
            statusBarTouch_ = inBar && router_.touchCount() == 0;
            return false;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Once the finger leaves the bar the tap is lost, even if it comes back.
            statusBarTouch_ = statusBarTouch_ && inBar;
            return false;
        case TouchPhase::Ended: {
            const bool tap = statusBarTouch_ && inBar;
            statusBarTouch_ = false;
            return tap;
        }
        case TouchPhase::Cancelled:
            break;
    }
    // Cancelled and any other phase forget the tap and report none.
    statusBarTouch_ = false;
    return false;
}

void Window::scrollToTopFromStatusBar() {
    std::vector<ScrollView*> candidates;
    ViewTree::walk(*this, [&](View& view, int) {
        auto* scroll = dynamic_cast<ScrollView*>(&view);
        if (scroll && scroll->scrollsToTop() && ViewTree::isVisible(*scroll)) {
            candidates.push_back(scroll);
        }
    });
    // With no candidate or with several, nothing scrolls.
    if (candidates.size() == 1) candidates.front()->scrollToTop();
}

void Window::setFirstResponder(Responder* responder) {
    // Setting the same responder again sends no resign call.
    if (firstResponder_ == responder) return;
    Responder* old = firstResponder_;
    firstResponder_ = responder;
    // The old responder is told after the field changes, so during didResignFirstResponder,
    // firstResponder() already returns the new one.
    if (old) old->didResignFirstResponder();
}

bool Window::sendText(const std::string& text) {
    if (!firstResponder_) return false;
    firstResponder_->insertText(text);
    return true;
}

bool Window::sendDeleteBackward() {
    if (!firstResponder_) return false;
    firstResponder_->deleteBackward();
    return true;
}

bool Window::sendKey(Key key) {
    Responder* start = firstResponder_;
    if (!start) {
        // Without a first responder, the chain starts at the front controller's view when it is
        // loaded and in this window, otherwise at the controller itself.
        auto front = ViewController::frontViewController(*this);
        if (!front) return false;
        const ViewPtr& view = front->viewIfLoaded();
        start = view && view->window() == this ? static_cast<Responder*>(view.get())
                                               : static_cast<Responder*>(front.get());
    }
    // The first responder whose keyDown returns true takes the key; the rest of the chain is not
    // asked.
    for (Responder* r = start; r; r = r->nextResponder())
        if (r->keyDown(key)) return true;
    return false;
}

bool Window::sendScrollWheel(Point location, Point steps) {
    // Searches from the hit view outwards through its superviews, so the innermost scroll view is
    // tried first.
    for (View* v = hitTest(location); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        // A turn the view cannot follow is left to the views around it.
        const Point along{scroll->canScrollHorizontally() ? steps.x : 0,
                          scroll->canScrollVertically() ? steps.y : 0};
        // E.g. steps (0, 3) over a view that scrolls only horizontally become (0, 0), so the turn
        // passes to an enclosing scroll view.
        if (along.x == 0 && along.y == 0) continue;
        scroll->scrollWheel(along);
        return true;
    }
    return false;
}

void Window::viewWillLeaveWindow(View* view) {
    // The first responder need not be a view; non-views are left in place.
    auto* responderView = dynamic_cast<View*>(firstResponder_);
    // Stops text from going to a responder that is leaving this window's tree.
    if (responderView && responderView->isDescendantOfView(view)) setFirstResponder(nullptr);
}

bool Window::rotateTo(InterfaceOrientation orientation, bool animated) {
    Screen& screen = Screen::main();
    const InterfaceOrientation old = screen.interfaceOrientation();
    if (orientation == old) return false;
    // A local copy keeps the client alive through the rotation, even if setRotationClient replaces
    // it meanwhile; the completion captures its own copy.
    auto client = client_;
    if (client && !client->shouldAutorotateToInterfaceOrientation(orientation)) return false;
    const double duration = animated ? kRotationDuration : 0;
    if (client) client->willRotateToInterfaceOrientation(orientation, duration);
    // Set before the resize, so screen.bounds() in the body already has the new orientation's
    // size.
    screen.setInterfaceOrientation(orientation);
    auto body = [&] {
        setFrame(screen.bounds());
        placeStatusBar();
        if (client) client->willAnimateRotationToInterfaceOrientation(orientation, duration);
        layoutIfNeeded();
    };
    if (!animated) {
        body();
        // Without animation, did-rotate comes after layout and before rotateTo returns.
        if (client) client->didRotateFromInterfaceOrientation(old);
        return true;
    }
    Animator::animate(duration, 0, AnimationOptionNone, body, [client, old](bool) {
        if (client) client->didRotateFromInterfaceOrientation(old);
    });
    return true;
}

void Window::placeStatusBar() {
    if (!statusBar_) return;
    const bool hidden = Screen::main().isStatusBarHidden();
    // A hidden bar sits at y = -kStatusBarHeight, just above the top edge, so a slide moves it in
    // or out of view.
    statusBar_->setFrame(Rect(0, hidden ? -Screen::kStatusBarHeight : 0, bounds().width(),
                              Screen::kStatusBarHeight));
    // Restores full alpha, which a fade may have left at 0.
    statusBar_->setAlpha(1);
}

void Window::statusBarChanged(StatusBarAnimation animation) {
    if (!statusBar_) return;
    const bool hidden = Screen::main().isStatusBarHidden();
    switch (animation) {
        case StatusBarAnimation::None:
            placeStatusBar();
            break;
        case StatusBarAnimation::Slide:
            // The frame change in placeStatusBar becomes the animated slide.
            Animator::animate(Screen::kStatusBarAnimationDuration, [&] { placeStatusBar(); });
            break;
        case StatusBarAnimation::Fade: {
            // Fading keeps the bar in place; once gone it moves off the top.
            if (!hidden) statusBar_->setAlpha(0);
            // The bar is at the top in both cases, so the fade happens in place.
            statusBar_->setFrame(Rect(0, 0, bounds().width(), Screen::kStatusBarHeight));
            // A weak pointer, so a pending fade does not keep the window alive.
            std::weak_ptr<View> self = weak_from_this();
            Animator::animate(
                Screen::kStatusBarAnimationDuration, [&] { statusBar_->setAlpha(hidden ? 0 : 1); },
                [self, hidden](bool) {
                    auto w = self.lock();
                    // Only a bar that faded out is moved above the top edge; a shown bar is
                    // already in place at full alpha.
                    if (w && hidden) static_cast<Window*>(w.get())->placeStatusBar();
                });
            break;
        }
    }
}

}  // namespace ui
