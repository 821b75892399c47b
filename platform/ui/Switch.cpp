/*
 * A fixed-size toggle: the constructor keeps only the frame's origin. The value flips when a touch
 * ends within the bounds grown by kTouchInsideMargin.
 */
#include "platform/ui/Switch.h"

#include "platform/graphics/Painter.h"

namespace ui {

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, {kWidth, kHeight})) {}

void Switch::endTracking(const Touch& touch, const Event&) {
    if (!bounds()
             .insetBy(-kTouchInsideMargin, -kTouchInsideMargin)
             .contains(touch.locationInView(this))) {
        return;
    }
    on_ = !on_;
    sendActionsForControlEvents(ValueChanged);
}

void Switch::draw(graphics::Painter& painter) {
    const Rect b = bounds().insetBy(0.5, 0.5);
    const Float r = b.height() / 2;
    painter.setFillColor(on_ ? Color::fromRGB255(0, 127, 234) : Color::fromWhite(0.93));
    painter.fillRoundedRect(b, r);
    painter.setStrokeColor(Color::fromWhite(0.6));
    painter.strokeRoundedRect(b, r);
    const Float d = b.height();
    // The knob is a circle as tall as the track, at its right end when on and its left end when
    // off; highlighting greys it.
    const Rect knob(on_ ? b.maxX() - d : b.x(), b.y(), d, d);
    painter.setFillColor(isHighlighted() ? Color::fromWhite(0.85) : Color::white());
    painter.fillEllipse(knob);
    painter.strokeEllipse(knob);
}

}  // namespace ui
