/*
 * Implements a scroll view whose content offset is the bounds origin. The pan recognizer and the
 * scroll wheel both drive the same drag steps: beginDrag, dragTo and endDrag. endDrag picks a
 * resting offset and starts a timer that eases toward it frame by frame. Each offset change tells
 * the delegate, and the destructor invalidates both timers.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"

namespace ui {

namespace {

// Past an edge the content follows the finger at half its pace.
Float rubberBand(Float value, Float min, Float max) {
    // With min 0, a value of -40 gives -20, half the overshoot.
    if (value < min) return min - (min - value) / 2;
    if (value > max) return max + (value - max) / 2;
    return value;
}

// t = 0.5 gives 0.75, so the motion is fast at first and slows near the end.
double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

}  // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    // Content is moved by shifting the bounds, so clipping keeps it inside the frame.
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->addAction([this](GestureRecognizer& g) { handlePan(g); });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() {
    if (timer_) timer_->invalidate();
    if (wheelTimer_) wheelTimer_->invalidate();
}

void ScrollView::setContentSize(const Size& size) {
    contentSize_ = size;
    setNeedsLayout();
}

// The same offset returns early, with no layout and no delegate call.
void ScrollView::setContentOffset(const Point& offset) {
    const Rect b = bounds();
    if (b.origin == offset) return;
    setBounds(Rect(offset, b.size));
    setNeedsLayout();
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    // Any running animation or deceleration stops first, even for an instant jump.
    stopMotion();
    if (!animated || offset == contentOffset()) {
        setContentOffset(offset);
        return;
    }
    startMotion(Motion::Scroll, offset, kScrollAnimationDuration);
}

// A top inset of 60 gives -60, letting the area above the content come into view.
Point ScrollView::minimumContentOffset() const {
    const EdgeInsets in = contentInset();
    return {-in.left, -in.top};
}

// Content 1500 tall in bounds 1000 tall with no bottom inset gives 500. Shorter content gives max
// equal to min.
Point ScrollView::maximumContentOffset() const {
    const EdgeInsets in = contentInset();
    const Point min = minimumContentOffset();
    const Size s = bounds().size;
    return {std::max(min.x, contentSize_.width + in.right - s.width),
            std::max(min.y, contentSize_.height + in.bottom - s.height)};
}

bool ScrollView::canScrollHorizontally() const {
    // With alwaysBounce the axis counts as scrollable even when the content fits.
    return alwaysBounceHorizontal_ || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || maximumContentOffset().y > minimumContentOffset().y;
}

Point ScrollView::clampedOffset(Point p) const {
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect visible = bounds();
    Point to = visible.origin;
    // When the rect is wider than the visible area, the left edge wins because it is checked last;
    // vertically, the top edge wins.
    if (rect.maxX() > visible.maxX()) to.x = rect.maxX() - visible.width();
    if (rect.minX() < to.x) to.x = rect.minX();
    if (rect.maxY() > visible.maxY()) to.y = rect.maxY() - visible.height();
    if (rect.minY() < to.y) to.y = rect.minY();
    setContentOffset(clampedOffset(to), animated);
}

void ScrollView::scrollToTop() {
    if (!scrollsToTop_) return;
    // The delegate may veto. It hears didScrollToTop right after the animation starts, not when it
    // ends.
    if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this)) return;
    setContentOffset({contentOffset().x, minimumContentOffset().y}, true);
    if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
}

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    if (&recognizer != pan_.get()) return true;
    if (!scrollEnabled_) return false;
    // A sideways stroke on content that only scrolls up and down is left to
    // other recognizers (a table's swipe to delete), and the other way round.
    const Point t = pan_->translationInView(this);
    const bool sideways = std::abs(t.x) > std::abs(t.y);
    return sideways ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::scrollWheel(Point steps) {
    // A finger drag blocks the wheel, but a drag the wheel started itself keeps taking wheel
    // steps.
    if (!scrollEnabled_ || (tracking_ && !wheeling_)) return;
    if (!wheeling_) {
        beginDrag();
        wheeling_ = true;
        wheelTranslation_ = {};
    }
    // The finger's way: content above comes into view as it moves down.
    wheelTranslation_.x -= steps.x * kWheelStep;
    wheelTranslation_.y += steps.y * kWheelStep;
    dragTo(wheelTranslation_);
    if (wheelTimer_) wheelTimer_->invalidate();
    // Each wheel event restarts the release timer, so the drag ends after kWheelReleaseDelay
    // passes with no new event.
    wheelTimer_ = foundation::RunLoop::main().scheduleTimer(
        kWheelReleaseDelay, false, [this] { releaseWheel(); }, std::weak_ptr<const void>(alive_));
}

void ScrollView::releaseWheel() {
    if (wheelTimer_) wheelTimer_->invalidate();
    wheelTimer_.reset();
    if (!wheeling_) return;
    wheeling_ = false;
    Point velocity;
    // Outside paging the wheel ends with zero velocity, so it only settles back if it went past an
    // edge.
    if (paging_) {
        // A flick in the wheel's direction, just fast enough to turn.
        auto flick = [](Float t) { return t == 0 ? 0 : (t > 0 ? -2 : 2) * kMinimumFlingVelocity; };
        velocity = {flick(wheelTranslation_.x), flick(wheelTranslation_.y)};
    }
    endDrag(velocity);
}

void ScrollView::handlePan(GestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        case GestureState::Began:
            // A finger drag first ends any drag the wheel started.
            releaseWheel();
            beginDrag();
            dragTo(pan_->translationInView(this));
            break;
        case GestureState::Changed:
            dragTo(pan_->translationInView(this));
            break;
        case GestureState::Ended: {
            const Point v = pan_->velocityInView(this);
            // The finger's velocity is negated to become the offset's velocity.
            endDrag({-v.x, -v.y});
            break;
        }
        case GestureState::Cancelled:
            endDrag({0, 0});
            break;
        default:
            break;
    }
}

void ScrollView::beginDrag() {
    // decelerating_ is cleared only when a drag interrupts deceleration or bounce, not a Scroll
    // animation.
    if (motion_ == Motion::Decelerate || motion_ == Motion::Bounce) {
        decelerating_ = false;
    }
    stopMotion();
    tracking_ = true;
    dragging_ = true;
    dragStart_ = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(Point t) {
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    Point to = dragStart_;
    // An axis that can't scroll stays at its drag-start value.
    if (canScrollHorizontally()) to.x = dragStart_.x - t.x;
    if (canScrollVertically()) to.y = dragStart_.y - t.y;
    if (bounces_) {
        to = {rubberBand(to.x, min.x, max.x), rubberBand(to.y, min.y, max.y)};
    } else {
        to = clampedOffset(to);
    }
    setContentOffset(to);
}

// Paging with width 768 and start 800: with no fling, round(1.04) = 1 gives 768. A forward fling
// gives floor + 1 = 2, which is 1536. A backward fling gives ceil − 1 = 1, which is 768. Without
// paging, a fast enough velocity travels velocity × duration / 2, then the result is clamped.
Point ScrollView::restingOffset(Point from, Point velocity) const {
    if (paging_) {
        const Size s = bounds().size;
        auto page = [](Float offset, Float start, Float v, Float side) {
            if (side <= 0) return offset;
            Float p = std::round(start / side);
            // A fling turns at most one page, in its direction.
            if (v > kMinimumFlingVelocity) p = std::floor(start / side) + 1;
            if (v < -kMinimumFlingVelocity) p = std::ceil(start / side) - 1;
            return p * side;
        };
        return clampedOffset({page(from.x, from.x, velocity.x, s.width),
                              page(from.y, from.y, velocity.y, s.height)});
    }
    Point to = from;
    if (std::hypot(velocity.x, velocity.y) >= kMinimumFlingVelocity) {
        to = {from.x + velocity.x * kDecelerationDuration / 2,
              from.y + velocity.y * kDecelerationDuration / 2};
    }
    return clampedOffset(to);
}

void ScrollView::endDrag(Point velocity) {
    tracking_ = false;
    dragging_ = false;
    const Point here = contentOffset();
    // willDecelerate is judged before the delegate runs, from the offset as the drag left it.
    const bool willDecelerate = restingOffset(here, velocity) != here;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    // The delegate may have changed the insets (a refresh header holding
    // its place), so the resting place is worked out again.
    const Point to = restingOffset(contentOffset(), velocity);
    // With nothing to move, no deceleration begins and the delegate hears nothing more.
    if (!willDecelerate && to == contentOffset()) return;
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    const bool inside = clampedOffset(contentOffset()) == contentOffset();
    // An offset outside the range, or any paging, uses the shorter bounce.
    startMotion(inside && !paging_ ? Motion::Decelerate : Motion::Bounce, to,
                inside && !paging_ ? kDecelerationDuration : kBounceDuration);
}

void ScrollView::startMotion(Motion motion, Point to, double duration) {
    stopMotion();
    motion_ = motion;
    motionFrom_ = contentOffset();
    motionTo_ = to;
    motionStart_ = Animator::now();
    motionDuration_ = duration;
    timer_ = foundation::RunLoop::main().scheduleTimer(
        kFrameInterval, true, [this] { step(); }, std::weak_ptr<const void>(alive_));
}

void ScrollView::stopMotion() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    motion_ = Motion::None;
}

void ScrollView::step() {
    // A zero duration jumps straight to the target.
    const double t = motionDuration_ > 0 ? (Animator::now() - motionStart_) / motionDuration_ : 1;
    if (t >= 1) {
        setContentOffset(motionTo_);
        finishMotion();
        return;
    }
    const double k = easeOut(t);
    setContentOffset({motionFrom_.x + (motionTo_.x - motionFrom_.x) * k,
                      motionFrom_.y + (motionTo_.y - motionFrom_.y) * k});
}

void ScrollView::finishMotion() {
    const Motion ended = motion_;
    stopMotion();
    // An animated scroll ends with its own callback and leaves decelerating_ alone.
    if (ended == Motion::Scroll) {
        if (auto d = delegate()) d->scrollViewDidEndScrollingAnimation(*this);
        return;
    }
    decelerating_ = false;
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::draw(graphics::Painter& painter) {
    // The indicator shows only while dragging or decelerating.
    if (!showsVertical_ || !(dragging_ || decelerating_)) return;
    const Rect b = bounds();
    const Float total = std::max(contentSize_.height, b.height());
    if (total <= b.height()) return;
    // Bounds 1000 tall over content 4000 tall give a 250-point bar, never shorter than 20.
    const Float h = std::max<Float>(20, b.height() * b.height() / total);
    // At offset 1500 the fraction is 1500 / 3000 = 0.5, so y = 1500 + 750 × 0.5 = 1875.
    const Float y = b.y() + (b.height() - h) * std::clamp(b.y() / (total - b.height()), 0.0, 1.0);
    painter.setFillColor(Color::black().withAlpha(0.4));
    painter.fillRoundedRect({b.maxX() - 7, y, 5, h}, 2.5);
}

}  // namespace ui
