#include "platform/ui/TextLinkButton.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/LayoutFrame.h"

namespace ui {

TextLinkButton::TextLinkButton(const Rect& frame) : Control(frame) {}

Rect TextLinkButton::hitRect() const {
    const Rect b = bounds();
    const Float dx = std::max<Float>(0, minimumHitSize_.width - b.width()) / 2;
    const Float dy = std::max<Float>(0, minimumHitSize_.height - b.height()) / 2;
    return b.insetBy(-dx, -dy);
}

bool TextLinkButton::pointInside(const Point& point) const {
    return hitRect().contains(point);
}

// The page draws the link's normal text; the button only covers it with the
// highlighted text while a finger is on it.
void TextLinkButton::draw(graphics::Painter& painter) {
    if (!isHighlighted() || !highlightedString_ || highlightedString_->empty()) return;
    const Rect b = bounds();
    // One line wide enough that the run's text never wraps.
    // Without its paragraph's indents: the run's rectangle already places it.
    auto line = std::make_shared<const text::AttributedString>(highlightedString_->withAttributes(
        [](text::TextAttributes& attributes) { attributes.paragraphStyle = nullptr; }));
    auto layouter = std::make_shared<text::Layouter>(line);
    auto frame = text::LayoutFrame::make(Rect(b.x(), b.y(), b.width() + 1000, b.height() + 100),
                                         layouter, {0, 0});
    if (!frame) return;
    painter.save();
    painter.clipToRect(b);
    text::drawLayoutFrame(painter.context(), *frame);
    painter.restore();
}

}  // namespace ui
