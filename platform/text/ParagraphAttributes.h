#pragma once
// What the two ways of laying a paragraph out (Pango's layout, and the
// engine's own line breaker over shaped runs) share, so that they set the
// same text alike: the Pango attributes of a paragraph's runs, and the
// character classes the line rules look at.

#include <pango/pango.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"

namespace text {

struct ParagraphSpan;

int pangoUnits(double points);
// A colour channel (0 to 1) in Pango's 16 bits.
guint16 colorChannel(double value);
graphics::FontDescriptionPtr describeFont(const FontDescriptor& font);

// Characters shaped with the one before them: marks, joiners, variation
// selectors, emoji modifiers.
bool joinsPrevious(char32_t c);
// Marks that never begin a line ("，" "。" "」" "…"...).
bool isClosingMark(char32_t c);
// Characters set without spaces between words (CJK but Hangul), whose lines
// are justified between characters.
bool isSetSolid(char32_t c);
bool holdsCjk(std::string_view text);
bool isExpandableSpace(char32_t c);

// The language of the context of a paragraph without CJK text.
inline constexpr const char* kLatinLanguage = "en";

// The attribute every paragraph's text carries, over all of it (the caller
// owns it): Pango would add a hyphen where it breaks between two letters
// (Latin before Hangul, say); the text shown is the text, code included.
PangoAttribute* noInsertedHyphens();

// The attributes of the string's runs from byte `byteFrom` to `byteEnd`, at
// the indices `indexOf` gives for string bytes. `space` is the room of an
// attachment, made smaller where a picture must leave room for the text's
// descent; `baseFont` is the paragraph's font in `context`.
PangoAttrList* paragraphAttributes(PangoContext* context, const PangoFontDescription* baseFont,
                                   const AttributedString& string, std::size_t paragraphStart,
                                   std::size_t from, std::size_t byteFrom, std::size_t byteEnd,
                                   const std::function<std::size_t(std::size_t)>& indexOf,
                                   graphics::Size& space, bool forDrawing);

// The tab stops of a paragraph laid out `originX` from the frame's left
// edge with lines `width` wide, in Pango units from the lines' origin: its
// own stops, then the default interval's up to past the line's end.
std::vector<int> tabStops(const ParagraphStyle& style, double originX, double width);

// The part of a paragraph laid out from `from`: `from` held within the
// paragraph, and the bytes of its text from there to the paragraph's end.
struct ParagraphBytes {
    std::size_t from = 0;
    std::size_t byteFrom = 0;
    std::size_t byteEnd = 0;
};
ParagraphBytes paragraphBytes(const AttributedString& string, const ParagraphSpan& paragraph,
                              std::size_t from);

// Where a string byte (held within `byteFrom` to `byteEnd`) stands in the
// text textWithBreaks made with `breakBytes`. Where a separator went in
// before that byte: at the separator when `atSeparator` (so that an
// attribute starting or ending there takes the separator with the text
// after the break), past it otherwise (the byte's own character).
std::size_t indexWithBreaks(std::size_t stringByte, std::size_t byteFrom, std::size_t byteEnd,
                            const std::vector<std::size_t>& breakBytes, bool atSeparator);

// The string's bytes from `byteFrom` to `byteEnd` with a line separator
// inserted at each forced break (string UTF-16 offsets, ascending) strictly
// inside them; the string bytes before which one went in are added to
// `breakBytes`.
std::string textWithBreaks(const AttributedString& string, std::size_t byteFrom,
                           std::size_t byteEnd, const std::vector<std::size_t>& forcedBreaks,
                           std::vector<std::size_t>& breakBytes);

}  // namespace text
