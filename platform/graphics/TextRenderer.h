#pragma once
// Measuring and drawing plain text in one font, as labels and buttons show
// it: wrapping by word or by character, a line limit, alignment, truncation
// of the last line with "…", and an optional hard shadow.

#include <limits>
#include <optional>
#include <string_view>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace graphics {

class Painter;

enum class TextAlignment { Left, Center, Right };

enum class LineBreakMode {
    WordWrap,       // break between words; a word longer than the line breaks anywhere
    CharacterWrap,  // break between any two characters
    Clip,           // wrap by word; lines past the limit are not drawn
    TailTruncation  // wrap by word; the last line that fits ends with "…"
};

struct TextStyle {
    Font font = Font::systemFont(Font::kLabelFontSize);
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreak = LineBreakMode::WordWrap;
    int maxLines = 0;  // 0: no limit
};

struct TextShadow {
    Color color = Color::black().withAlpha(1.0 / 3);
    Size offset{0, -1};
};

struct TextMetrics {
    Size size;
    int lineCount = 0;
};

class TextRenderer {
  public:
    static constexpr Float kUnlimited = std::numeric_limits<Float>::infinity();

    // The size the text takes when lines may be at most maxWidth wide (an
    // unlimited width keeps each paragraph on one line) and only whole lines
    // within maxHeight and the style's line limit count (at least one line).
    // Empty text measures zero.
    static TextMetrics measure(std::string_view text, const TextStyle& style,
                               Float maxWidth = kUnlimited, Float maxHeight = kUnlimited);

    // Draws the text from the top of `rect`, lines as wide as the rectangle
    // and aligned in it, as many whole lines as fit its height and the line
    // limit.
    static void draw(Painter& painter, std::string_view text, const Rect& rect,
                     const TextStyle& style, const Color& color,
                     const std::optional<TextShadow>& shadow = std::nullopt);
};

}  // namespace graphics
