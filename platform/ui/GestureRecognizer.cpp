/*
 * Implements the gesture recognizer state machine shared by the concrete recognizers. The window
 * feeds touches through handleTouches, which records them and dispatches to the subclass hooks.
 * Subclasses call setState. A first move out of Possible asks the delegate, the views and the
 * window's touch router for permission, reports success to the router and sends the actions. reset
 * returns everything to Possible for the next gesture.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) return;
    // Cancelling sends the actions once more before reset clears the touches.
    if (isRecognizing()) setState(GestureState::Cancelled);
    reset();
}

bool GestureRecognizer::isTerminal() const {
    return state_ == GestureState::Ended || state_ == GestureState::Cancelled ||
           state_ == GestureState::Failed;
}

bool GestureRecognizer::isRecognizing() const {
    return state_ == GestureState::Began || state_ == GestureState::Changed;
}

void GestureRecognizer::handleTouches(TouchPhase phase, const Touches& touches, const Event& event,
                                      Window* window) {
    window_ = window;
    if (phase == TouchPhase::Began) {
        // Recorded even when disabled or terminal, so touches_ and startPoints_ stay index-aligned
        // for centroid and startPoint.
        for (const auto& t : touches) {
            touches_.push_back(t);
            startPoints_.push_back(t->locationInWindow());
        }
    }
    if (!enabled_ || isTerminal()) return;
    switch (phase) {
        case TouchPhase::Began:
            touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
        // Stationary touches go to touchesMoved as well.
        case TouchPhase::Stationary:
            touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            touchesCancelled(touches, event);
            break;
    }
}

void GestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    // A gesture that never began fails instead of being cancelled.
    setState(isRecognizing() ? GestureState::Cancelled : GestureState::Failed);
}

void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    touches_.clear();
    startPoints_.clear();
    didReset();
}

void GestureRecognizer::fail() {
    // Only a Possible recognizer is forced to fail; no actions are sent.
    if (state_ == GestureState::Possible) state_ = GestureState::Failed;
}

bool GestureRecognizer::canRecognizeSimultaneouslyWith(GestureRecognizer& other) {
    // Either side's delegate can allow it. The other recognizer's delegate is asked with the
    // arguments swapped.
    if (auto d = delegate();
        d && d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(*this, other)) {
        return true;
    }
    auto d = other.delegate();
    return d &&
           d->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, *this);
}

bool GestureRecognizer::mayBegin() {
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    // Order: delegate, own view, other touched views, then the touch router. A Button under a
    // view's single-tap recognizer refuses here when it has TouchUpInside actions.
    if (view_ && !view_->gestureRecognizerShouldBegin(*this)) return false;
    // The touched views have a say too: a button keeps its own tap.
    for (const auto& t : touches_) {
        auto v = t->view();
        if (v && v.get() != view_ && !v->gestureRecognizerShouldBegin(*this)) return false;
    }
    return !window_ || window_->touchRouter().mayRecognize(*this);
}

void GestureRecognizer::setState(GestureState state) {
    // Only a move from Possible to Began or Ended is a start; later transitions skip the
    // permission checks.
    const bool starting = state_ == GestureState::Possible &&
                          (state == GestureState::Began || state == GestureState::Ended);
    // A refused start becomes Failed, and no actions are sent for it.
    if (starting && !mayBegin()) state = GestureState::Failed;
    state_ = state;
    if (starting && state != GestureState::Failed && window_) {
        window_->touchRouter().didRecognize(*this);
    }
    // Actions fire for Began, Changed, Ended and Cancelled.
    if (state != GestureState::Failed && state != GestureState::Possible) sendActions();
}

void GestureRecognizer::sendActions() {
    // Empty when not owned by a shared_ptr; otherwise it keeps the recognizer alive while actions
    // run.
    auto keep = weak_from_this().lock();
    // A copy, so actions may add or remove actions during the loop.
    auto actions = actions_;
    for (auto& a : actions) {
        if (a.hasTarget && a.target.expired()) continue;
        a.fn(*this);
    }
}

std::size_t GestureRecognizer::activeTouchCount() const {
    return static_cast<std::size_t>(std::count_if(touches_.begin(), touches_.end(), [](auto& t) {
        // touches_ keeps lifted touches until reset, so they are filtered out by phase here.
        return t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled;
    }));
}

Point GestureRecognizer::centroid(bool initial) const {
    if (touches_.empty()) return {};
    Point sum;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        // Touches at (0,0) and (10,20) give (5,10); with no touches the result is the origin.
        const Point p = initial ? startPoints_[i] : touches_[i]->locationInWindow();
        sum.x += p.x;
        sum.y += p.y;
    }
    const auto n = static_cast<Float>(touches_.size());
    return {sum.x / n, sum.y / n};
}

Point GestureRecognizer::locationInView(const View* view) const {
    const Point p = centroid(false);
    return view ? view->convertPointFromWindow(p) : p;
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    // An index out of range gives the origin.
    if (index >= touches_.size()) return {};
    return touches_[index]->locationInView(view);
}

}  // namespace ui
