/*
 * Counts taps of a set number of fingers: touchesBegan records the most fingers down at once,
 * touchesMoved fails on drift beyond kAllowableMovement, and touchesEnded counts a tap once every
 * finger lifts. It then either ends the gesture or starts a timer that fails it unless another
 * touch begins first.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

TapGestureRecognizer::~TapGestureRecognizer() {
    stopTimer();
}

void TapGestureRecognizer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TapGestureRecognizer::didReset() {
    stopTimer();
    taps_ = 0;
    mostTouches_ = 0;
}

void TapGestureRecognizer::touchesBegan(const Touches&, const Event&) {
    // A new touch cancels the pending failure timer, so the next tap may continue.
    stopTimer();
    mostTouches_ = std::max(mostTouches_, activeTouchCount());
    // Too many fingers fail at once: with two required, a third coming down fails.
    if (mostTouches_ > static_cast<std::size_t>(touchesRequired_)) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const Touches& touches, const Event&) {
    // Measured from where each finger came down.
    for (std::size_t i = 0; i < trackedTouches().size(); ++i) {
        const auto& t = trackedTouches()[i];
        if (std::find(touches.begin(), touches.end(), t) == touches.end()) continue;
        const Point start = startPoint(i);
        const Point now = t->locationInWindow();
        if (std::hypot(now.x - start.x, now.y - start.y) > kAllowableMovement) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    if (activeTouchCount() > 0) return;  // the tap ends when the last finger lifts
    if (mostTouches_ != static_cast<std::size_t>(touchesRequired_)) {
        setState(GestureState::Failed);
        return;
    }
    ++taps_;
    // Cleared so the next tap counts its own fingers.
    mostTouches_ = 0;
    if (taps_ >= tapsRequired_) {
        setState(GestureState::Ended);
        return;
    }
    // Weak, so a pending timer neither keeps the recognizer alive nor runs on a destroyed one.
    std::weak_ptr<GestureRecognizer> self = weak_from_this();
    timer_ = foundation::RunLoop::main().scheduleTimer(kMaximumTapInterval, false, [self] {
        auto me = std::static_pointer_cast<TapGestureRecognizer>(self.lock());
        if (!me || me->state() != GestureState::Possible) return;
        me->timer_.reset();
        me->setState(GestureState::Failed);
        if (me->activeTouchCount() == 0) me->reset();
    });
}

}  // namespace ui
