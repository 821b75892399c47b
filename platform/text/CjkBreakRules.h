#pragma once
// Where Chinese and Japanese line rules differ from the break answers Pango
// gives (its default rules, and the engine's table of them): the middle dots
// that join the parts of a transliterated name or a title ("理查德·马修",
// "《渔家傲·秋思》") never begin a line, and a quotation mark opens or closes
// a break next to an East Asian character beside it, so that a quoted Latin
// word in Chinese text ("使用“ed”编辑") goes down whole instead of being one
// unbreakable unit with the ideographs around it.
//
// Where Pango releases answer differently (1.56 follows Unicode's revision
// of the rules that earlier ones lack), the rules here give one answer
// whatever the release, the one a reader expects: an option or a word that
// begins with a hyphen ("-O6", "-c") is not split after the hyphen; a
// number that begins with its decimal point (" .5") may begin a line and is
// not split after the point; an opening quotation mark that begins a phrase
// ("« ", "(“ ") does not end a line, spaces after it or not, nor does a
// closing one that ends a phrase (" »", "” ") begin one.

#include <pango/pango.h>

#include <string_view>
#include <vector>

namespace text {

// Whether a character is wide, fullwidth or halfwidth in East Asian width,
// as the line-breaking rules ask.
bool isEastAsianWidth(gunichar c);

// Whether the break rules of text in `language` (a tag as the styled text
// carries it: "zh-cn", "ja"...) keep the middle dots from beginning a line.
bool keepsMiddleDotsInLine(std::string_view language);

struct BreakChange {
    int character = 0;     // the break before this character of the text
    bool allowed = false;  // allowed where Pango forbids it, or the reverse
};

// The places of `text` (well-formed UTF-8) whose break answer the rules
// above change, in order of character, each place once; `middleDots`:
// whether the text's language keeps its middle dots in line.
std::vector<BreakChange> cjkBreakChanges(std::string_view text, bool middleDots);

// Applies changes to break attributes (one per character and one past the
// end): a forbidden break stays where the text breaks anyway (a line
// separator before it).
void applyBreakChanges(const std::vector<BreakChange>& changes, PangoLogAttr* attrs);

}  // namespace text
