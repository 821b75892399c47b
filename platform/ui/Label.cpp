/*
 * Measures and draws the text through TextRenderer with the single TextStyle in style_.
 * textRectForBounds centres the measured text vertically, and draw widens that rectangle to the
 * full bounds width before drawing with highlight, disabled dimming and an optional shadow.
 */
#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/graphics/Painter.h"

namespace ui {

Label::Label(const Rect& frame) : View(frame) {
    style_.font = Font::systemFont(Font::kLabelFontSize);
    style_.lineBreak = LineBreakMode::TailTruncation;
    style_.maxLines = 1;
    setBackgroundColor(Color::white());
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text) {
    if (text_ == text) return;
    text_ = text;
    setNeedsLayout();
}

void Label::setFont(const Font& font) {
    style_.font = font;
}

Rect Label::textRectForBounds(const Rect& b) const {
    if (text_.empty()) return {b.x(), b.y(), 0, 0};
    // A one-line label is measured without a width limit, so it is truncated when drawn rather
    // than wrapped; the size is then clipped to the bounds.
    const Float maxWidth = style_.maxLines == 1 ? graphics::TextRenderer::kUnlimited : b.width();
    const auto m = graphics::TextRenderer::measure(text_, style_, maxWidth, b.height());
    const Size s{std::min(m.size.width, b.width()), std::min(m.size.height, b.height())};
    // Example: bounds height 40 and text height 20 put the text 10 points down.
    return {b.x(), b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

Size Label::sizeThatFits(const Size& size) const {
    if (text_.empty()) return {0, 0};
    const Float maxWidth =
        style_.maxLines == 1 || size.width <= 0 ? graphics::TextRenderer::kUnlimited : size.width;
    return graphics::TextRenderer::measure(text_, style_, maxWidth).size;
}

void Label::draw(graphics::Painter& painter) {
    const Rect b = bounds();
    // A label without an area shows nothing, whatever its text.
    if (text_.empty() || b.isEmpty()) return;
    const Rect textRect = textRectForBounds(b);
    // The text is drawn across the whole width so that alignment applies.
    const Rect area(b.x(), textRect.y(), b.width(), textRect.height() + 0.5);
    Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    // Disabled text keeps its colour at half its alpha.
    if (!enabled_) color = color.withAlpha(color.a * 0.5);
    std::optional<graphics::TextShadow> shadow;
    if (shadowColor_) shadow = graphics::TextShadow{*shadowColor_, shadowOffset_};
    graphics::TextRenderer::draw(painter, text_, area, style_, color, shadow);
}

}  // namespace ui
