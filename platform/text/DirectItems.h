#pragma once
// The items pango_itemize gives a left-to-right paragraph of CJK, Latin and
// other simple text, made without its general machinery (bidirectional
// levels, emoji, attribute stacks): the text cut where its attributes, its
// script or the font that has the character change, each piece in the
// fontset Pango would choose for its script's language.

#include <pango/pango.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace text {

// Whether itemizeDirect takes the character: any a font is chosen for one
// character at a time, set left to right in simple clusters (ideographs,
// kana, Latin, Greek, Cyrillic, punctuation, symbols, box drawing, arrows,
// shapes, combining marks...), the spaces Pango chooses no font for, tabs
// and line separators; not right-to-left or complex scripts, controls,
// formatting characters, variation selectors, nor emoji.
bool isDirectItemCharacter(gunichar c);

// The spaces Pango chooses no font for: each takes the font of the item it
// follows, and those that end an item go with the next one where that one's
// font comes earlier in the fontset.
inline bool isSpaceSeparator(gunichar c) {
    return c == 0x20 || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F;
}

// A stretch of the text whose attributes Pango holds apart from its
// neighbours'.
struct DirectRun {
    std::size_t byteEnd;
    const PangoFontDescription* font;  // over the base font; null: none
    PangoLanguage* language;           // null: none of its own
};

// The items of `text` (characters isDirectItemCharacter takes, well-formed
// UTF-8) in `context` with `baseFont` over the context's font description
// and `language` (null: the context's), `runs` (in order, the last ending
// at the text's end) each over those, each item carrying a copy of
// `extraAttribute` (may be null), as pango_itemize would give them: a list
// of PangoItem the caller frees. Null where a character, or the space a
// run of spaces and breaks alone is set in, is in no font of its fontset,
// which pango_itemize handles otherwise.
GList* itemizeDirect(PangoContext* context, std::string_view text,
                     const PangoFontDescription* baseFont, PangoLanguage* language,
                     const std::vector<DirectRun>& runs, const PangoAttribute* extraAttribute);

}  // namespace text
