/*
 * Follows the centroid of the active touches in window coordinates and turns its motion into pan
 * states. touchesMoved keeps the last centroid and timestamp to derive velocity, and begins the
 * gesture once the current centroid is kMinimumMovement from centroid(true). origin_ is where
 * translation is measured from: translationInView reads it and setTranslation moves it. didReset
 * clears the stored points between gestures.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace ui {

namespace {

// A window-space vector in a view's coordinates (translation, no offset).
Point vectorInView(const Point& v, const View* view) {
    if (!view) return v;
    // Converting two points and subtracting drops the view's offset. For example, if the window
    // origin maps to (−20, −50) and v (30, 0) maps to (10, −50), the result is (30, 0).
    const Point a = view->convertPointFromWindow({0, 0});
    const Point b = view->convertPointFromWindow(v);
    return {b.x - a.x, b.y - a.y};
}

}  // namespace

void PanGestureRecognizer::didReset() {
    origin_ = {};
    last_ = {};
    velocity_ = {};
}

void PanGestureRecognizer::touchesBegan(const Touches&, const Event& event) {
    // Too many fingers end a pan already running and fail one that has not begun.
    if (activeTouchCount() > static_cast<std::size_t>(maxTouches_)) {
        setState(isRecognizing() ? GestureState::Ended : GestureState::Failed);
        return;
    }
    last_ = centroid(false);
    lastTime_ = event.timestamp;
}

void PanGestureRecognizer::touchesMoved(const Touches&, const Event& event) {
    const Point now = centroid(false);
    const double dt = event.timestamp - lastTime_;
    // Velocity is the last step divided by its time. Events with equal timestamps keep the
    // previous velocity instead of dividing by zero. For example, 12 points in 0.02 s is 600 per
    // second.
    if (dt > 0) velocity_ = {(now.x - last_.x) / dt, (now.y - last_.y) / dt};
    last_ = now;
    lastTime_ = event.timestamp;
    // Once begun, every move reports Changed, whatever the touch count.
    if (isRecognizing()) {
        setState(GestureState::Changed);
        return;
    }
    if (activeTouchCount() < static_cast<std::size_t>(minTouches_)) return;
    const Point start = centroid(true);
    // A step of (6, 8) is exactly 10 and begins the pan; (6, 7) does not.
    if (std::hypot(now.x - start.x, now.y - start.y) < kMinimumMovement) return;
    // Measuring from the start keeps the threshold distance already moved in the translation.
    origin_ = start;
    setState(GestureState::Began);
}

void PanGestureRecognizer::touchesEnded(const Touches&, const Event&) {
    // The pan continues while enough fingers stay down.
    if (activeTouchCount() > 0 && activeTouchCount() >= static_cast<std::size_t>(minTouches_)) {
        return;
    }
    setState(isRecognizing() ? GestureState::Ended : GestureState::Failed);
}

Point PanGestureRecognizer::translationInView(const View* view) const {
    const Point now = centroid(false);
    return vectorInView({now.x - origin_.x, now.y - origin_.y}, view);
}

void PanGestureRecognizer::setTranslation(const Point& translation, const View* view) {
    const Point inWindow = view ? Point{view->convertPointTo(translation, nullptr).x -
                                            view->convertPointTo({0, 0}, nullptr).x,
                                        view->convertPointTo(translation, nullptr).y -
                                            view->convertPointTo({0, 0}, nullptr).y}
                                : translation;
    const Point now = centroid(false);
    // Moves the origin so that translationInView now returns the given translation.
    origin_ = {now.x - inWindow.x, now.y - inWindow.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    return vectorInView(velocity_, view);
}

}  // namespace ui
