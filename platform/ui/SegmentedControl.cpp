/*
 * Splits the bounds into equal-width segments, one per title, and uses that one layout both to
 * find the touched segment and to draw each segment with its title.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextRenderer.h"

namespace ui {

SegmentedControl::SegmentedControl(const std::vector<std::string>& items, const Rect& frame)
    : Control(frame), items_(items) {}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // Any index outside 0..count-1 becomes kNoSegment: with three items, 5 or -2 clears the
    // selection.
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
}

Rect SegmentedControl::segmentRect(int index) const {
    const Rect b = bounds();
    // Width 300 with three items gives 100-point segments, and segment 1 starts at x + 100; with
    // no items the width is zero.
    const Float width = items_.empty() ? 0 : b.width() / static_cast<Float>(items_.size());
    return {b.x() + width * index, b.y(), width, b.height()};
}

int SegmentedControl::segmentAtPoint(const Point& point) const {
    for (int i = 0; i < numberOfSegments(); ++i)
        if (segmentRect(i).contains(point)) return i;
    return kNoSegment;
}

void SegmentedControl::endTracking(const Touch& touch, const Event& /*event*/) {
    const int index = segmentAtPoint(touch.locationInView(this));
    // A touch lifted outside every segment changes nothing, but lifting on the already selected
    // segment still sends value-changed.
    if (index == kNoSegment) return;
    selected_ = index;
    sendActionsForControlEvents(ValueChanged);
}

void SegmentedControl::draw(graphics::Painter& painter) {
    graphics::TextStyle style;
    style.font = graphics::Font::boldSystemFont(13);
    style.alignment = graphics::TextAlignment::Center;
    for (int i = 0; i < numberOfSegments(); ++i) {
        const Rect r = segmentRect(i).insetBy(0.5, 0.5);
        // The selected segment is filled with the tint blended toward black by 0.3, and every
        // border by 0.5.
        painter.setFillColor(i == selected_ ? tint_.blended(Color::black(), 0.3) : tint_);
        painter.fillRect(r);
        painter.setStrokeColor(tint_.blended(Color::black(), 0.5));
        painter.strokeRect(r);
        graphics::TextRenderer::draw(painter, items_[i], r, style, Color::white());
    }
}

}  // namespace ui
