#pragma once
// The break attributes Pango's default rules give CJK and Latin text, where
// every answer depends on the character at the place and on the last one
// before it that is not a space, with whether spaces come between: the
// classes of the two characters (line-break class, kind of character, and
// width where the rules ask for it) and the spaces look up Pango's own
// answer, asked once per process for each such case met, instead of Pango's
// whole set of rules for each character.

#include <pango/pango.h>

#include <string_view>

namespace text {

// Fills `attrs` (one more than the characters of `text`) as
// pango_default_break would in what it says of line breaks, character
// places and white space, and leaves its other fields clear; false, having
// filled nothing, where `text` is empty or holds a character of a class
// the rules treat otherwise (combining marks, hard breaks but the line
// separator, zero-width and joining characters, Hangul, Hebrew, scripts
// broken by dictionary), or one isDirectItemCharacter does not take.
// `text` is well-formed UTF-8 of `characters` characters.
bool pairwiseBreaks(std::string_view text, int characters, PangoLogAttr* attrs);

}  // namespace text
