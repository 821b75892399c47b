#include "platform/text/PairwiseBreaks.h"

#include <array>
#include <string>

namespace text {

namespace {

// The line-break classes whose breaks Pango decides by the pair of classes
// alone (no rule of theirs looks past a neighbour unless a space, digit or
// combining mark is involved), each with a character of the class.
struct BreakClass {
    GUnicodeBreakType type;
    gunichar sample;
};
constexpr BreakClass kClasses[] = {
    {G_UNICODE_BREAK_IDEOGRAPHIC, 0x4E00},                   // 一
    {G_UNICODE_BREAK_CLOSE_PUNCTUATION, 0xFF0C},             // ，
    {G_UNICODE_BREAK_CLOSE_PARENTHESIS, 0x0029},             // )
    {G_UNICODE_BREAK_OPEN_PUNCTUATION, 0xFF08},              // （
    {G_UNICODE_BREAK_NON_STARTER, 0x30FB},                   // ・
    {G_UNICODE_BREAK_EXCLAMATION, 0xFF01},                   // ！
    {G_UNICODE_BREAK_QUOTATION, 0x201C},                     // “
    {G_UNICODE_BREAK_INSEPARABLE, 0x2026},                   // …
    {G_UNICODE_BREAK_BEFORE_AND_AFTER, 0x2014},              // —
    {G_UNICODE_BREAK_CONDITIONAL_JAPANESE_STARTER, 0x3041},  // ぁ
};
constexpr int kClassCount = sizeof kClasses / sizeof kClasses[0];

struct Table {
    std::array<signed char, 64> classOf{};  // by break type; -1 for another
    bool breaks[kClassCount][kClassCount] = {};
};

std::string utf8(gunichar c) {
    char bytes[6];
    return std::string(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
}

// Pango's answer for each pair, asked between two ideographs.
Table makeTable() {
    Table table;
    table.classOf.fill(-1);
    for (int k = 0; k < kClassCount; ++k)
        table.classOf[kClasses[k].type] = static_cast<signed char>(k);
    const std::string ideograph = utf8(0x4E00);
    for (int a = 0; a < kClassCount; ++a) {
        for (int b = 0; b < kClassCount; ++b) {
            const std::string text =
                ideograph + utf8(kClasses[a].sample) + utf8(kClasses[b].sample) + ideograph;
            PangoLogAttr attrs[5];
            PangoAnalysis analysis{};
            pango_default_break(text.data(), static_cast<int>(text.size()), &analysis, attrs, 5);
            table.breaks[a][b] = attrs[2].is_line_break;
        }
    }
    return table;
}

const Table& table() {
    static const Table instance = makeTable();
    return instance;
}

int classOf(const Table& table, gunichar c) {
    // The halfwidth sound marks are of a class here, but join the kana
    // before them into one character place.
    if (c == 0xFF9E || c == 0xFF9F) return -1;
    const auto type = static_cast<std::size_t>(g_unichar_break_type(c));
    return type < table.classOf.size() ? table.classOf[type] : -1;
}

}  // namespace

bool pairwiseBreaks(std::string_view text, int characters, PangoLogAttr* attrs) {
    if (characters <= 0) return false;
    const Table& t = table();
    const char* p = text.data();
    int previous = -1;
    for (int i = 0; i < characters; ++i, p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        const int k = classOf(t, c);
        if (k < 0) return false;
        attrs[i] = PangoLogAttr{};
        attrs[i].is_cursor_position = TRUE;
        attrs[i].is_line_break = previous >= 0 && t.breaks[previous][k];
        previous = k;
    }
    // The end of the text: a break, and white space to Pango.
    attrs[characters] = PangoLogAttr{};
    attrs[characters].is_line_break = TRUE;
    attrs[characters].is_cursor_position = TRUE;
    attrs[characters].is_white = TRUE;
    return true;
}

}  // namespace text
