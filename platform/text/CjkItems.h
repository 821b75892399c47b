#pragma once
// The items pango_itemize gives a paragraph of ideographs, kana and CJK
// punctuation set in one font and language, made without its general
// machinery (bidirectional levels, emoji, attribute runs): the text cut
// where its script or the font that has the character changes, each piece
// in the fontset Pango would choose for its script's language.

#include <pango/pango.h>

#include <string_view>

namespace text {

// Whether itemizeCjk takes the character.
bool isCjkItemCharacter(gunichar c);

// The items of `text` (characters isCjkItemCharacter takes, well-formed
// UTF-8) in `context` with `font` over the context's font description and
// `language` (null: the context's), each item carrying a copy of
// `extraAttribute` (may be null), as pango_itemize would give them: a list
// of PangoItem the caller frees. Null where a character is in no font of
// its fontset, which pango_itemize handles otherwise.
GList* itemizeCjk(PangoContext* context, std::string_view text, const PangoFontDescription* font,
                  PangoLanguage* language, const PangoAttribute* extraAttribute);

}  // namespace text
