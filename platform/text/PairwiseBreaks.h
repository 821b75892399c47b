#pragma once
// The break attributes Pango's default rules give text whose every break
// depends on the two characters around it alone: ideographs, kana, and CJK
// punctuation, quotation marks, ellipses and dashes, with no space, digit,
// mark or letter among them (most paragraphs of a Chinese book). Worked out
// from a table of Pango's own answers for each pair of their line-break
// classes, asked once per process, instead of Pango's whole set of rules
// for each character.

#include <pango/pango.h>

#include <string_view>

namespace text {

// Fills `attrs` (one more than the characters of `text`) as
// pango_default_break would in what it says of line breaks, character
// places and white space, and leaves its other fields clear; false, having
// filled nothing, where `text` is empty or holds a character of any other
// kind. `text` is well-formed UTF-8 of `characters` characters.
bool pairwiseBreaks(std::string_view text, int characters, PangoLogAttr* attrs);

}  // namespace text
