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
    for (int character = 0; p < end; ++character) {
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // CJK punctuation (U+3000...) and fullwidth forms (U+FF00...) hold
        // one that matters each, the middle dot, past its second byte.
        if ((lead >= 0xE4 && lead <= 0xE9) || end - p < length || (lead == 0xE3 && p[1] != 0x83) ||
            (lead == 0xEF && p[1] != 0xBD)) {
            p += length;
            continue;
        }
        const gunichar c = g_utf8_get_char(reinterpret_cast<const char*>(p));
        const auto* next = p + length;
        if (mayMatter(c)) {
            if (middleDots && isMiddleDot(c)) {
                if (character > 0) changes.push_back({character, false});
            } else if (const Quote quote = quoteOf(c); quote == Quote::kOpening) {
                if (character > 0 && breaksAfter(g_utf8_get_char(
                                         g_utf8_prev_char(reinterpret_cast<const char*>(p)))))
                    changes.push_back({character, true});
            } else if (quote == Quote::kClosing && next < end &&
                       breaksBefore(g_utf8_get_char(reinterpret_cast<const char*>(next)))) {
                // The character after it is never one that matters itself.
                changes.push_back({character + 1, true});
            }
        }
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
