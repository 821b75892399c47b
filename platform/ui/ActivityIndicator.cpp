/*
 * Draws a busy spinner that takes no touches: twelve spokes, with opacity fading behind a lead
 * spoke taken from the animator clock. start and stop only set a flag and the hidden state. draw
 * reads the flag and the clock on each call, so the spokes move only as the view is redrawn.
 */
#include "platform/ui/ActivityIndicator.h"

#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"

namespace ui {

namespace {
// WhiteLarge gets a 37-point square; White and Gray both get 20.
Float sideFor(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
}
}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(Rect(0, 0, sideFor(style), sideFor(style))), style_(style) {
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style) {
    style_ = style;
    const Rect f = frame();
    // Keeps the current origin and resizes to the new style's square.
    setFrame(Rect(f.origin, {sideFor(style), sideFor(style)}));
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // While animating, the view stays shown; the setting takes effect at the next stopAnimating.
    if (!animating_) setHidden(on);
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicator::sizeThatFits(const Size&) const {
    return {sideFor(style_), sideFor(style_)};
}

void ActivityIndicator::drawSpokes(graphics::Painter& painter, const Rect& box, const Color& base,
                                   int lead) {
    const Point c = box.center();
    const Float radius = std::min(box.width(), box.height()) / 2;
    painter.setLineWidth(radius / 6);
    painter.setLineCap(graphics::LineCap::Round);
    for (int i = 0; i < 12; ++i) {
        // Spoke i sits i × 30° around the centre; with sin for x and −cos for y, spoke 0 points
        // along −y.
        const double angle = i * M_PI / 6;
        // Age counts steps behind the lead. With lead 3, spoke 3 has age 0 and alpha 1, spoke 2
        // has age 1, and spoke 4 wraps to age 11 with alpha 1 − 11/14 ≈ 0.21.
        const int age = (lead - i + 12) % 12;
        painter.setStrokeColor(base.withAlpha(1.0 - age / 14.0));
        painter.strokeLine(
            {c.x + std::sin(angle) * radius * 0.5, c.y - std::cos(angle) * radius * 0.5},
            {c.x + std::sin(angle) * radius * 0.9, c.y - std::cos(angle) * radius * 0.9});
    }
}

void ActivityIndicator::draw(graphics::Painter& painter) {
    // One turn per clock second: at now = 5.42, fmod gives 0.42, and 0.42 × 12 = 5.04, so lead is
    // 5. Stopped indicators always draw with lead 0.
    const int lead = animating_ ? static_cast<int>(std::fmod(Animator::now(), 1.0) * 12) : 0;
    const Color base = style_ == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
    drawSpokes(painter, bounds(), base, lead);
}

}  // namespace ui
