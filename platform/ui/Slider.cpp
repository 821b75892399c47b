/*
 * Maps the value linearly onto the thumb's horizontal travel, which is the bounds width less the
 * thumb width. thumbRect places the thumb for a value, valueAt turns a dragged thumb centre back
 * into a value, and draw splits the track at the thumb's centre. Images are kept per control
 * state. The setters keep minimum no greater than maximum, which the clamps rely on.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/graphics/Painter.h"

namespace ui {

namespace {
// How far beside the thumb a finger may come down and still take it.
constexpr Float kThumbSlop = 10;
}  // namespace

Slider::Slider(const Rect& frame) : Control(frame) {}

void Slider::setValue(float value, bool) {
    // Clamps into minimum..maximum and sends no event.
    value_ = std::clamp(value, minimum_, maximum_);
}

void Slider::setMinimumValue(float v) {
    minimum_ = v;
    // Raising the minimum past the maximum drags the maximum along: with 0..1, setMinimumValue(5)
    // gives 5..5 and a value of 5.
    maximum_ = std::max(maximum_, v);
    setValue(value_);
}

void Slider::setMaximumValue(float v) {
    maximum_ = v;
    minimum_ = std::min(minimum_, v);
    setValue(value_);
}

ImagePtr Slider::lookup(const std::map<unsigned, ImagePtr>& m, unsigned state) {
    auto it = m.find(state);
    // A state with no image of its own falls back to the normal state's image, then to null.
    if (it == m.end()) it = m.find(ControlStateNormal);
    return it == m.end() ? nullptr : it->second;
}

void Slider::setMinimumTrackImage(ImagePtr image, unsigned state) {
    minTrack_[state] = image;
}
void Slider::setMaximumTrackImage(ImagePtr image, unsigned state) {
    maxTrack_[state] = image;
}
void Slider::setThumbImage(ImagePtr image, unsigned state) {
    thumb_[state] = image;
}

ImagePtr Slider::minimumTrackImageForState(unsigned s) const {
    return lookup(minTrack_, s);
}
ImagePtr Slider::maximumTrackImageForState(unsigned s) const {
    return lookup(maxTrack_, s);
}
ImagePtr Slider::thumbImageForState(unsigned s) const {
    return lookup(thumb_, s);
}

Size Slider::thumbSize() const {
    const ImagePtr thumb = currentThumbImage();
    return thumb ? thumb->size() : Size{kDefaultThumbSize, kDefaultThumbSize};
}

Rect Slider::trackRectForBounds(const Rect& b) const {
    const ImagePtr track = minimumTrackImageForState(state());
    // The track is as tall as the current minimum-track image, or 9 points without one, and is
    // centred vertically: in bounds 23 high it starts 7 points down.
    const Float h = track ? track->size().height : 9;
    return {b.x(), b.y() + (b.height() - h) / 2, b.width(), h};
}

Rect Slider::thumbRect() const {
    const Rect b = bounds();
    const Size t = thumbSize();
    const float span = maximum_ - minimum_;
    const Float f = span > 0 ? (value_ - minimum_) / span : 0;
    const Float x = b.x() + f * std::max<Float>(0, b.width() - t.width);
    return {x, b.y() + (b.height() - t.height) / 2, t.width, t.height};
}

float Slider::valueAt(Float thumbCenterX) const {
    const Rect b = bounds();
    const Size t = thumbSize();
    const Float travel = b.width() - t.width;
    if (travel <= 0) return minimum_;
    // With width 200 and thumb 23 the travel is 177, so a thumb centre at x 100 gives (100 - 11.5)
    // / 177 = 0.5; centres past either end clamp to 0 or 1.
    const Float f = std::clamp<Float>((thumbCenterX - b.x() - t.width / 2) / travel, 0, 1);
    return minimum_ + static_cast<float>(f) * (maximum_ - minimum_);
}

bool Slider::beginTracking(const Touch& touch, const Event&) {
    const Point p = touch.locationInView(this);
    const Rect thumb = thumbRect().insetBy(-kThumbSlop, 0);
    // Only x is tested, against the thumb widened by kThumbSlop on each side; a miss answers
    // false.
    if (!(p.x >= thumb.minX() && p.x <= thumb.maxX())) return false;
    // Records where in the thumb the finger landed; later moves subtract this offset so the
    // thumb's centre does not jump to the finger.
    grabOffset_ = p.x - thumbRect().midX();
    changedWhileTracking_ = false;
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event&) {
    const float v = valueAt(touch.locationInView(this).x - grabOffset_);
    // valueAt already keeps the value in range; a move that leaves the value unchanged sends
    // nothing.
    if (v != value_) {
        value_ = v;
        changedWhileTracking_ = true;
        if (continuous_) sendActionsForControlEvents(ValueChanged);
    }
    return true;
}

void Slider::endTracking(const Touch&, const Event&) {
    if (!continuous_ && changedWhileTracking_) sendActionsForControlEvents(ValueChanged);
}

Size Slider::sizeThatFits(const Size& size) const {
    return {bounds().width(), std::max(kDefaultHeight, thumbSize().height)};
}

void Slider::draw(graphics::Painter& painter) {
    const unsigned s = state();
    const Rect track = trackRectForBounds(bounds());
    const Rect thumb = thumbRect();
    const Float split = thumb.midX();
    // Both parts meet at the thumb's centre, and their widths are floored at zero.
    const Rect left(track.x(), track.y(), std::max<Float>(0, split - track.x()), track.height());
    const Rect right(split, track.y(), std::max<Float>(0, track.maxX() - split), track.height());
    const ImagePtr minImage = minimumTrackImageForState(s), maxImage = maximumTrackImageForState(s);
    if (minImage) {
        painter.drawImage(*minImage, left);
    } else {
        painter.setFillColor(Color::fromRGB255(40, 110, 230));
        painter.fillRoundedRect(left, track.height() / 2);
    }
    if (maxImage) {
        painter.drawImage(*maxImage, right);
    } else {
        painter.setFillColor(Color::fromWhite(0.85));
        painter.fillRoundedRect(right, track.height() / 2);
    }
    if (const ImagePtr thumbImage = currentThumbImage()) {
        painter.drawImage(*thumbImage, thumb);
        return;
    }
    painter.setFillColor(isHighlighted() ? Color::fromWhite(0.85) : Color::white());
    painter.fillEllipse(thumb.insetBy(0.5, 0.5));
    painter.setStrokeColor(Color::fromWhite(0.6));
    painter.strokeEllipse(thumb.insetBy(0.5, 0.5));
}

}  // namespace ui
