/*
 * Judges a swipe from the moves alone. It fails on too many touches, on taking longer than
 * kMaximumDuration, on straying too far across its main axis, on a disallowed direction, or on
 * lifting first. It ends recognized once the stroke passes kMinimumDistance.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const Touches& touches, const Event& event) {
    if (startTime_ < 0) startTime_ = event.timestamp;
    if (activeTouchCount() > static_cast<std::size_t>(touchesRequired_)) {
        setState(GestureState::Failed);
    }
}

void SwipeGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    if (event.timestamp - startTime_ > kMaximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    if (activeTouchCount() != static_cast<std::size_t>(touchesRequired_)) return;
    const Point from = centroid(true), to = centroid(false);
    const Float dx = to.x - from.x, dy = to.y - from.y;
    // Ties go horizontal. For dx=60, dy=-20: along is 60 and passes 50, across is 20 and stays
    // under 30, so the move is Right and ends recognized only if direction_ includes Right.
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const Float along = horizontal ? std::abs(dx) : std::abs(dy);
    const Float across = horizontal ? std::abs(dy) : std::abs(dx);
    if (along < kMinimumDistance) return;
    if (across > along * kMaximumDeviation) {
        setState(GestureState::Failed);
        return;
    }
    const unsigned moved = horizontal ? (dx > 0 ? SwipeDirectionRight : SwipeDirectionLeft)
                                      : (dy > 0 ? SwipeDirectionDown : SwipeDirectionUp);
    setState((direction_ & moved) ? GestureState::Ended : GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    // Lifting before the stroke was long enough ends it unrecognized.
    setState(GestureState::Failed);
}

}  // namespace ui
