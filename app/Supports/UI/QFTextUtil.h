#pragma once
// Text measuring for fixed-width boxes: how many lines a text takes, and
// the pages (UTF-16 ranges) it falls into. Line heights, when not given,
// are the height of "Sample样本" on one line in the font.

#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"

namespace QFTextUtil {

// A UTF-16 range: location and length.
using TextRange = std::pair<int, int>;

// Lines the text takes at `width`, wrapping at any character, within at
// most 2000 points of height; an empty text takes 0.
int getStringLines(const std::string& text, const graphics::Font& font, int width);
void setNumberOfLinesForLabel(ui::Label& label);
// Pages as the text layout fills boxes of `size`, one after another.
std::vector<TextRange> getPagesOfString(const std::string& text, const graphics::Font& font,
                                        const ui::Size& size);
// The last prefix length in [start, end] that takes exactly `targetLines`
// (halving the range each step).
int getLinehelper(int start, int end, const std::string& text, const graphics::Font& font,
                  const ui::Rect& rect, int targetLines, int lineHeight);
// Pages made of whole paragraphs, split where a paragraph overflows; at
// most maxPage pages when it is 1 or more.
std::vector<TextRange> getPagesOfString(const std::string& text, const graphics::Font& font,
                                        const ui::Rect& rect, int maxPage);

}  // namespace QFTextUtil
