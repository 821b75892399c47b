/*
 * Drives a long press from touch callbacks. Once exactly the required number of touches is down, a
 * one-shot main-loop timer moves the state from Possible to Began. Before that, an extra touch or
 * movement beyond the allowance fails it; afterwards each move reports Changed.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() {
    stopTimer();
}

void LongPressGestureRecognizer::stopTimer() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const Touches&, const Event&) {
    const auto count = activeTouchCount();
    if (count > static_cast<std::size_t>(touchesRequired_)) {
        stopTimer();
        setState(GestureState::Failed);
        return;
    }
    if (count < static_cast<std::size_t>(touchesRequired_)) return;
    std::weak_ptr<GestureRecognizer> self = weak_from_this();
    stopTimer();
    // The timer holds a weak reference, so a recognizer destroyed before it fires does nothing;
    // the state is checked again because the gesture may have failed meanwhile.
    timer_ = foundation::RunLoop::main().scheduleTimer(minimumPressDuration_, false, [self] {
        auto me = std::static_pointer_cast<LongPressGestureRecognizer>(self.lock());
        if (!me) return;
        me->timer_.reset();
        if (me->state() == GestureState::Possible) me->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches&, const Event&) {
    if (isRecognizing()) {
        setState(GestureState::Changed);
        return;
    }
    for (std::size_t i = 0; i < trackedTouches().size(); ++i) {
        const Point start = startPoint(i), now = trackedTouches()[i]->locationInWindow();
        if (std::hypot(now.x - start.x, now.y - start.y) > allowableMovement_) {
            stopTimer();
            setState(GestureState::Failed);
            return;
        }
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    stopTimer();
    // Lifting before the timer fired fails the gesture rather than ending it.
    setState(isRecognizing() ? GestureState::Ended : GestureState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const Touches&, const Event&) {
    stopTimer();
    setState(isRecognizing() ? GestureState::Cancelled : GestureState::Failed);
}

}  // namespace ui
