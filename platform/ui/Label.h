#pragma once
// A view that shows read-only text in one font and colour, centred
// vertically in its bounds. Like the platform's label it starts with a white
// background and takes no touches.

#include <optional>
#include <string>

#include "platform/graphics/TextRenderer.h"
#include "platform/ui/View.h"

namespace ui {

using graphics::Font;
using graphics::LineBreakMode;
using graphics::TextAlignment;

class Label : public View {
  public:
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const Font& font() const { return style_.font; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; }
    const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> color) { highlightedTextColor_ = color; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) { highlighted_ = on; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment) { style_.alignment = alignment; }
    LineBreakMode lineBreakMode() const { return style_.lineBreak; }
    void setLineBreakMode(LineBreakMode mode) { style_.lineBreak = mode; }
    // 0 means as many lines as fit.
    int numberOfLines() const { return style_.maxLines; }
    void setNumberOfLines(int lines) { style_.maxLines = lines; }
    // No shadow until a colour is set.
    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> color) { shadowColor_ = color; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const Size& offset) { shadowOffset_ = offset; }

    // The rectangle the text takes inside `bounds`, at most numberOfLines lines.
    virtual Rect textRectForBounds(const Rect& bounds) const;
    const graphics::TextStyle& textStyle() const { return style_; }

    Size sizeThatFits(const Size& size) const override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "Label"; }
    std::string inspectText() const override { return text_; }

  private:
    std::string text_;
    graphics::TextStyle style_;
    Color textColor_ = Color::black();
    std::optional<Color> highlightedTextColor_;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    bool highlighted_ = false;
    bool enabled_ = true;
};

}  // namespace ui
