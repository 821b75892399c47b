#include "platform/text/CjkBreakRules.h"

namespace text {

namespace {

bool isMiddleDot(gunichar c) {
    return c == 0x00B7 || c == 0x2027 || c == 0x30FB || c == 0xFF65;
}

// Few characters can be either: every quotation mark but the ASCII ones,
// and the middle dots, pass this test.
bool mayMatter(gunichar c) {
    if (c < 0x2018) return c == 0x00AB || c == 0x00B7 || c == 0x00BB;
    return c <= 0x2E42 || c == 0x30FB || c == 0xFF65 || (c >= 0x1F676 && c <= 0x1F678);
}

enum class Quote { kNone, kOpening, kClosing };

Quote quoteOf(gunichar c) {
    if (!mayMatter(c) || g_unichar_break_type(c) != G_UNICODE_BREAK_QUOTATION) return Quote::kNone;
    switch (g_unichar_type(c)) {
        case G_UNICODE_INITIAL_PUNCTUATION:
            return Quote::kOpening;
        case G_UNICODE_FINAL_PUNCTUATION:
            return Quote::kClosing;
        default:
            // An ASCII quote, opening or closing as it stands: no break
            // beside it.
            return Quote::kNone;
    }
}

// Whether an East Asian character lets a line break after it where an
// ideograph would follow: not an opening bracket, nor a character that
// holds on to what follows it.
bool breaksAfter(gunichar c) {
    if (!isEastAsianWidth(c)) return false;
    switch (g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_OPEN_PUNCTUATION:
        case G_UNICODE_BREAK_QUOTATION:
        case G_UNICODE_BREAK_NON_BREAKING_GLUE:
        case G_UNICODE_BREAK_WORD_JOINER:
        case G_UNICODE_BREAK_BEFORE:
        case G_UNICODE_BREAK_COMBINING_MARK:
        case G_UNICODE_BREAK_ZERO_WIDTH_JOINER:
        case G_UNICODE_BREAK_SPACE:
        case G_UNICODE_BREAK_ZERO_WIDTH_SPACE:
            return false;
        default:
            return true;
    }
}

// Whether an East Asian character may begin a line after an ideograph: not
// a closing mark, a small kana, an ellipsis or anything else that stays
// with what comes before it.
bool breaksBefore(gunichar c) {
    if (!isEastAsianWidth(c)) return false;
    switch (g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_IDEOGRAPHIC:
        case G_UNICODE_BREAK_ALPHABETIC:
        case G_UNICODE_BREAK_NUMERIC:
        case G_UNICODE_BREAK_OPEN_PUNCTUATION:
        case G_UNICODE_BREAK_PREFIX:
        case G_UNICODE_BREAK_POSTFIX:
        case G_UNICODE_BREAK_AMBIGUOUS:
        case G_UNICODE_BREAK_HANGUL_L_JAMO:
        case G_UNICODE_BREAK_HANGUL_V_JAMO:
        case G_UNICODE_BREAK_HANGUL_T_JAMO:
        case G_UNICODE_BREAK_HANGUL_LV_SYLLABLE:
        case G_UNICODE_BREAK_HANGUL_LVT_SYLLABLE:
        case G_UNICODE_BREAK_EMOJI_BASE:
        case G_UNICODE_BREAK_EMOJI_MODIFIER:
            return true;
        default:
            return false;
    }
}

// Whether `c` is the start of the text (0) or a line break: the text is
// laid out from anywhere in a paragraph, and a line the breaker had to
// split is given a break of its own.
bool startsLine(gunichar c) {
    switch (c == 0 ? G_UNICODE_BREAK_MANDATORY : g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_MANDATORY:
        case G_UNICODE_BREAK_CARRIAGE_RETURN:
        case G_UNICODE_BREAK_LINE_FEED:
        case G_UNICODE_BREAK_NEXT_LINE:
            return true;
        default:
            return false;
    }
}

// Whether a hyphen after `c` begins a word: after a space, no-break glue or
// a zero-width space.
bool startsWord(gunichar c) {
    switch (g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_SPACE:
        case G_UNICODE_BREAK_NON_BREAKING_GLUE:
        case G_UNICODE_BREAK_ZERO_WIDTH_SPACE:
            return true;
        default:
            return false;
    }
}

// Whether an opening quotation mark after `c` begins a phrase: at a line's
// start, where a hyphen begins a word, or after an opening bracket or
// another quotation mark.
bool startsPhrase(gunichar c) {
    const GUnicodeBreakType type = g_unichar_break_type(c);
    return startsLine(c) || startsWord(c) || type == G_UNICODE_BREAK_OPEN_PUNCTUATION ||
           type == G_UNICODE_BREAK_QUOTATION;
}

// Whether a closing quotation mark before `c` ends a phrase, and so never
// begins a line, even after a space: before a space, glue, closing
// punctuation, another quotation mark or a line break.
bool endsPhrase(gunichar c) {
    switch (g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_SPACE:
        case G_UNICODE_BREAK_NON_BREAKING_GLUE:
        case G_UNICODE_BREAK_WORD_JOINER:
        case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
        case G_UNICODE_BREAK_CLOSE_PARENTHESIS:
        case G_UNICODE_BREAK_QUOTATION:
        case G_UNICODE_BREAK_EXCLAMATION:
        case G_UNICODE_BREAK_INFIX_SEPARATOR:
        case G_UNICODE_BREAK_SYMBOL:
        case G_UNICODE_BREAK_ZERO_WIDTH_SPACE:
            return true;
        default:
            return startsLine(c);
    }
}

bool isLetter(const unsigned char* p, const unsigned char* end) {
    if (p >= end) return false;
    const GUnicodeBreakType type =
        g_unichar_break_type(g_utf8_get_char(reinterpret_cast<const char*>(p)));
    // Ambiguous and unknown characters break as letters.
    return type == G_UNICODE_BREAK_ALPHABETIC || type == G_UNICODE_BREAK_HEBREW_LETTER ||
           type == G_UNICODE_BREAK_AMBIGUOUS || type == G_UNICODE_BREAK_UNKNOWN;
}

// The first answer for a place stands: the rules above are in the order
// they apply.
void change(std::vector<BreakChange>& changes, int character, bool allowed) {
    if (changes.empty() || changes.back().character < character)
        changes.push_back({character, allowed});
}

bool isDigit(const unsigned char* p, const unsigned char* end) {
    if (p >= end) return false;
    if (*p < 0x80) return *p >= '0' && *p <= '9';
    return g_unichar_break_type(g_utf8_get_char(reinterpret_cast<const char*>(p))) ==
           G_UNICODE_BREAK_NUMERIC;
}

// A point or another separator after a space and before a digit begins a
// number: a line may begin with it, and it stays with the digit.
void pointBeforeDigit(std::vector<BreakChange>& changes, int character) {
    change(changes, character, true);
    change(changes, character + 1, false);
}

// A hyphen before a letter: no break after it where it begins a word. One
// that begins a line may not begin a word (startsLine()): a break after it
// is allowed, as after any other.
void hyphenBeforeLetter(std::vector<BreakChange>& changes, int character, gunichar before) {
    if (character == 0 || startsLine(before))
        change(changes, character + 1, true);
    else if (startsWord(before))
        change(changes, character + 1, false);
}

}  // namespace

bool isEastAsianWidth(gunichar c) {
    if (c < 0x1100) return false;
    return g_unichar_iswide(c) || (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

bool keepsMiddleDotsInLine(std::string_view language) {
    return language.starts_with("zh") || language.starts_with("ja");
}

std::vector<BreakChange> cjkBreakChanges(std::string_view text, bool middleDots) {
    std::vector<BreakChange> changes;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    // Most characters are told apart by their first bytes: ASCII and the
    // ideographs from U+4000 to U+9FFF are never one of the few that matter.
    // The character before, where it matters: a space, a line break or
    // glue (U+0001 for others; 0 at the start).
    gunichar before = 0;
    for (int character = 0; p < end; ++character) {
        const unsigned lead = *p;
        if (lead < 0x80) {
            if (lead == '-' && isLetter(p + 1, end)) {
                hyphenBeforeLetter(changes, character, before);
            } else if ((lead == '.' || lead == ',' || lead == ':' || lead == ';') &&
                       before == ' ' && isDigit(p + 1, end)) {
                pointBeforeDigit(changes, character);
            }
            before = lead;
            ++p;
            continue;
        }
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // CJK punctuation (U+3000...) and fullwidth forms (U+FF00...) hold
        // one that matters each, the middle dot, past its second byte;
        // arrows (U+2180...), box drawing, block elements and geometric
        // shapes (U+2500...) hold none.
        if ((lead >= 0xE4 && lead <= 0xE9) || end - p < length || (lead == 0xE3 && p[1] != 0x83) ||
            (lead == 0xEF && p[1] != 0xBD) ||
            (lead == 0xE2 && ((p[1] >= 0x86 && p[1] <= 0x87) || (p[1] >= 0x94 && p[1] <= 0x97)))) {
            before = 1;
            p += length;
            continue;
        }
        const gunichar c = g_utf8_get_char(reinterpret_cast<const char*>(p));
        const auto* next = p + length;
        if (c == 0x2010 && isLetter(next, end)) {
            hyphenBeforeLetter(changes, character, before);
        } else if (before == ' ' && g_unichar_break_type(c) == G_UNICODE_BREAK_INFIX_SEPARATOR &&
                   isDigit(next, end)) {
            pointBeforeDigit(changes, character);
        } else if (mayMatter(c)) {
            if (middleDots && isMiddleDot(c)) {
                if (character > 0) change(changes, character, false);
            } else if (const Quote quote = quoteOf(c); quote == Quote::kOpening) {
                const gunichar previous =
                    character > 0
                        ? g_utf8_get_char(g_utf8_prev_char(reinterpret_cast<const char*>(p)))
                        : 0;
                if (character > 0 && breaksAfter(previous)) change(changes, character, true);
                int spaces = 0;
                while (next + spaces < end && next[spaces] == ' ') ++spaces;
                if (spaces > 0 && next + spaces < end && startsPhrase(previous))
                    change(changes, character + 1 + spaces, false);
            } else if (quote == Quote::kClosing) {
                if (before == ' ' && (next == end || endsPhrase(g_utf8_get_char(
                                                         reinterpret_cast<const char*>(next)))))
                    change(changes, character, false);
                // The character after it is never one that matters itself.
                if (next < end &&
                    breaksBefore(g_utf8_get_char(reinterpret_cast<const char*>(next))))
                    change(changes, character + 1, true);
            }
        }
        before = c;
        p = next;
    }
    return changes;
}

void applyBreakChanges(const std::vector<BreakChange>& changes, PangoLogAttr* attrs) {
    for (const BreakChange& change : changes) {
        PangoLogAttr& attr = attrs[change.character];
        if (change.allowed)
            attr.is_line_break = true;
        else if (!attr.is_mandatory_break)
            attr.is_line_break = false;
    }
}

}  // namespace text
