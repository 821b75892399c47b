/*
 * Drives the highlight band: a repeating main-run-loop timer calls tick, which moves position_
 * left by kStep and asks for a redraw, and draw paints the band only while the timer handle is
 * held. Stopping through toggle drops the handle and puts the band back at the view's width.
 */
#include "app/Supports/UI/GradientSweep.h"

GradientSweep::GradientSweep(std::function<double()> width, std::function<void()> redraw)
    : width_(std::move(width)), redraw_(std::move(redraw)) {
    reset();
}

GradientSweep::~GradientSweep() {
    if (timer_) timer_->invalidate();
}

void GradientSweep::reset() {
    position_ = static_cast<int>(width_());
}

void GradientSweep::startAnimation() {
    if (timer_) timer_->invalidate();
    timer_ = foundation::RunLoop::main().scheduleTimer(
        kInterval, true, [this] { tick(); }, std::weak_ptr<const void>(alive_));
}

void GradientSweep::toggle() {
    if (!timer_) {
        startAnimation();
        return;
    }
    timer_->invalidate();
    timer_.reset();
    reset();
    if (redraw_) redraw_();
}

void GradientSweep::tick() {
    const int width = static_cast<int>(width_());
    // Wraps around: with a width of 100 the band goes 100, 95, … down to -100, and the next tick
    // jumps it back to 100.
    if (position_ > -width)
        position_ -= kStep;
    else
        position_ = width;
    if (redraw_) redraw_();
}

void GradientSweep::draw(graphics::Painter& painter, const graphics::Rect& rect) const {
    if (!timer_) return;
    const graphics::Color white = graphics::Color::white();
    painter.drawLinearGradient(
        {rect.x() + position_, rect.y()}, {rect.width() / 3 + position_, rect.y()},
        {{0, white.withAlpha(0)}, {0.5, white.withAlpha(0.95)}, {1, white.withAlpha(0)}});
}
