/*
 * Routes a host's touch input for one window. A begin creates each Touch, hit-tests it, counts
 * taps and collects recognizers from the touched view up through its superviews into active_.
 * Every phase goes first to the recognizers holding the changed touches, then to the touched
 * views, grouped per view. Ended and cancelled touches are then dropped, and once no finger is
 * down the recognizers are reset for the next sequence. Arbitration lets a recognizer proceed only
 * alongside those it can share with, and a recognition may withhold and cancel its touches in
 * views.
 */
#include "platform/ui/TouchRouter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// A second touch-down this soon and this near counts as one more tap.
constexpr double kMultiTapInterval = 0.35;
constexpr Float kMultiTapDistance = 25;

// Matches by object identity, not by value.
bool contains(const Touch& t, const GestureRecognizer& r) {
    for (const auto& x : t.gestureRecognizers()) {
        if (x.get() == &r) return true;
    }
    return false;
}

}  // namespace

Event TouchRouter::makeEvent(double timestamp) const {
    Event e;
    e.timestamp = timestamp;
    // touches_ is keyed by identifier, so allTouches comes out in identifier order.
    for (const auto& [id, t] : touches_) e.allTouches.push_back(t);
    return e;
}

void TouchRouter::dispatch(TouchPhase phase, const std::vector<TouchInput>& inputs,
                           double timestamp) {
    Touches changed;
    if (phase == TouchPhase::Began) {
        changed = begin(inputs, timestamp);
    } else {
        for (const auto& in : inputs) {
            auto it = touches_.find(in.identifier);
            // Moves, ends and cancels for an identifier that never began are ignored.
            if (it == touches_.end()) continue;
            it->second->update(phase, in.location, timestamp);
            changed.push_back(it->second);
        }
    }
    // No event is built when nothing changed, for example a move for unknown identifiers only.
    if (changed.empty()) return;
    const Event event = makeEvent(timestamp);
    // Recognizers go first, so a touch a recognizer has already taken (deliveredToView_ cleared)
    // is withheld from its view in this same dispatch.
    deliverToRecognizers(phase, changed, event);
    deliverToViews(phase, changed, event);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& t : changed) {
            if (phase == TouchPhase::Ended) {
                // Only a lift counts toward the next tap; a cancel leaves the last tap as it was.
                lastTapPoint_ = t->locationInWindow();
                lastTapTime_ = timestamp;
                lastTapCount_ = t->tapCount();
            }
            // Removed only after delivery, so everyone saw the final phase.
            touches_.erase(t->identifier());
        }
    }
    finishSequenceIfDone();
}

Touches TouchRouter::begin(const std::vector<TouchInput>& inputs, double timestamp) {
    Touches began;
    for (const auto& in : inputs) {
        // A second begin for an identifier already down is ignored.
        if (touches_.count(in.identifier)) continue;
        auto touch = std::make_shared<Touch>(in.identifier, in.location, timestamp);
        touch->window_ = &window_;
        if (View* hit = window_.hitTest(in.location)) touch->view_ = hit->shared();
        const Float dx = in.location.x - lastTapPoint_.x, dy = in.location.y - lastTapPoint_.y;
        // Lifted at (100,100) at 1.0 with count 1, a new touch at (110,105) at 1.2 is 0.2 s and
        // about 11 points away, so its count is 2. The very low initial lastTapTime_ makes the
        // first touch count 1.
        const bool again = timestamp - lastTapTime_ <= kMultiTapInterval &&
                           std::hypot(dx, dy) <= kMultiTapDistance;
        touch->setTapCount(again ? lastTapCount_ + 1 : 1);
        collectRecognizers(*touch);
        touches_[in.identifier] = touch;
        began.push_back(touch);
    }
    return began;
}

void TouchRouter::collectRecognizers(Touch& touch) {
    auto hit = touch.view();
    // Walks from the hit view up to the root, so the nearest view's recognizers come first; with
    // no hit view, none are collected.
    for (View* v = hit.get(); v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            // A disabled recognizer, or one whose delegate declines the touch, never sees it.
            if (auto d = r->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*r, touch)) {
                continue;
            }
            touch.recognizers_.push_back(r);
            // active_ holds each recognizer once, however many touches it sees.
            if (std::find(active_.begin(), active_.end(), r) == active_.end()) active_.push_back(r);
        }
    }
}

void TouchRouter::deliverToRecognizers(TouchPhase phase, const Touches& changed,
                                       const Event& event) {
    // Iterates over a copy, so changes to active_ made while a recognizer handles touches can't
    // disturb the loop.
    auto recognizers = active_;
    for (const auto& r : recognizers) {
        Touches mine;
        for (const auto& t : changed) {
            if (contains(*t, *r)) mine.push_back(t);
        }
        if (!mine.empty()) r->handleTouches(phase, mine, event, &window_);
    }
}

void TouchRouter::deliverToViews(TouchPhase phase, const Touches& changed, const Event& event) {
    std::vector<std::pair<ViewPtr, Touches>> groups;
    for (const auto& t : changed) {
        // A touch taken by a recognizer, or whose view is gone, is skipped.
        if (!t->deliveredToView_) continue;
        auto v = t->view();
        if (!v) continue;
        // Groups keep the order in which their views first appear.
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == v; });
        if (it == groups.end()) {
            groups.push_back({v, {t}});
        } else {
            it->second.push_back(t);
        }
        // Marked only when a begin is delivered, so cancelInViews later cancels only in views that
        // saw the touch start.
        if (phase == TouchPhase::Began) t->seenByView_ = true;
    }
    for (auto& [view, touches] : groups) {
        switch (phase) {
            case TouchPhase::Began:
                view->touchesBegan(touches, event);
                break;
            case TouchPhase::Moved:
            // A stationary touch reaches the view as a move.
            case TouchPhase::Stationary:
                view->touchesMoved(touches, event);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(touches, event);
                break;
            case TouchPhase::Cancelled:
                view->touchesCancelled(touches, event);
                break;
        }
    }
}

bool TouchRouter::mayRecognize(GestureRecognizer& recognizer) {
    for (const auto& other : active_) {
        if (other.get() == &recognizer) continue;
        // Another recognizer that is recognizing or has ended blocks this one unless they can
        // share.
        const bool holds = other->isRecognizing() || other->state() == GestureState::Ended;
        if (holds && !recognizer.canRecognizeSimultaneouslyWith(*other)) return false;
    }
    return true;
}

void TouchRouter::didRecognize(GestureRecognizer& recognizer) {
    auto recognizers = active_;
    for (const auto& other : recognizers) {
        // Only recognizers still Possible are failed; ones already past that are left alone.
        if (other.get() == &recognizer || other->state() != GestureState::Possible) continue;
        if (!recognizer.canRecognizeSimultaneouslyWith(*other)) other->fail();
    }
    cancelInViews(recognizer);
}

void TouchRouter::cancelInViews(GestureRecognizer& recognizer) {
    if (!recognizer.cancelsTouchesInView()) return;
    Touches cancelled;
    for (const auto& [id, t] : touches_) {
        if (!contains(*t, recognizer) || !t->deliveredToView_) continue;
        t->deliveredToView_ = false;
        // A touch whose view never saw it begin is withheld without a cancel.
        if (t->seenByView_) cancelled.push_back(t);
    }
    if (cancelled.empty()) return;
    // The event takes its time from the first cancelled touch.
    const Event event = makeEvent(cancelled.front()->timestamp());
    for (const auto& t : cancelled) {
        // Each touch is cancelled in its own call, with a one-touch list.
        if (auto v = t->view()) v->touchesCancelled({t}, event);
    }
}

void TouchRouter::finishSequenceIfDone() {
    // A sequence ends only when the last finger lifts.
    if (!touches_.empty()) return;
    std::vector<std::shared_ptr<GestureRecognizer>> waiting;
    auto recognizers = std::move(active_);
    // After the move, clear gives active_ a defined empty state.
    active_.clear();
    for (const auto& r : recognizers) {
        // A recognizer still Possible that waits for more touches carries over to the next
        // sequence; every other one is reset.
        if (r->state() == GestureState::Possible && r->isWaitingForMoreTouches()) {
            waiting.push_back(r);
        } else {
            r->reset();
        }
    }
    active_ = std::move(waiting);
}

void TouchRouter::cancelAll(double timestamp) {
    std::vector<TouchInput> inputs;
    for (const auto& [id, t] : touches_) inputs.push_back({id, t->locationInWindow()});
    // Goes through dispatch, so recognizers and views see the cancel, the touches are dropped and
    // the sequence is finished.
    dispatch(TouchPhase::Cancelled, inputs, timestamp);
}

}  // namespace ui
