// The break attributes of CJK text worked out pair by pair, against Pango's
// whole set of rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/text/PairwiseBreaks.h"
#include "tests/platform/text/TextTestSupport.h"

using namespace text;
using texttest::utf8;

namespace {

// The first place where the two ways differ in a field the pairwise one
// fills, described; empty when they agree. Empty too, and `taken` false,
// where the pairwise way does not take the text.
std::string difference(const std::u32string& text, bool* taken = nullptr) {
    const std::string bytes = utf8(text);
    const int count = static_cast<int>(text.size());
    std::vector<PangoLogAttr> ours(text.size() + 1), pango(text.size() + 1);
    const bool pairwise = pairwiseBreaks(bytes, count, ours.data());
    if (taken) *taken = pairwise;
    if (!pairwise) return "";
    PangoAnalysis analysis{};
    pango_default_break(bytes.data(), static_cast<int>(bytes.size()), &analysis, pango.data(),
                        count + 1);
    for (int i = 0; i <= count; ++i) {
        const PangoLogAttr& a = ours[i];
        const PangoLogAttr& b = pango[i];
        if (a.is_line_break != b.is_line_break || a.is_cursor_position != b.is_cursor_position ||
            a.is_white != b.is_white) {
            char where[64];
            std::snprintf(where, sizeof where, "at %d (U+%04X after U+%04X): ", i,
                          i < count ? unsigned(text[i]) : 0u, i > 0 ? unsigned(text[i - 1]) : 0u);
            const int from = std::max(0, i - 3);
            const std::string around = utf8(text.substr(from, std::min(count, i + 3) - from));
            return where + std::string("ours ") + std::to_string(a.is_line_break) +
                   std::to_string(a.is_cursor_position) + std::to_string(a.is_white) + ", pango " +
                   std::to_string(b.is_line_break) + std::to_string(b.is_cursor_position) +
                   std::to_string(b.is_white) + " in \"" + around + "\"";
        }
    }
    return "";
}

// Every character the pairwise way takes on its own.
std::u32string takenCharacters() {
    std::u32string taken;
    PangoLogAttr attrs[2];
    for (char32_t c = 1; c < 0x40000; ++c) {
        if (c >= 0xD800 && c < 0xE000) continue;
        const std::string bytes = utf8(std::u32string(1, c));
        if (pairwiseBreaks(bytes, 1, attrs)) taken += c;
    }
    return taken;
}

}  // namespace

// Each character it takes, next to a character of each class it takes on
// either side, breaks as Pango breaks it; and so do random runs of its
// punctuation, kana and ideographs, where a rule reaching past a neighbour
// would show.
TEST(PairwiseBreaks, AgreesWithPangosRules) {
    const std::u32string taken = takenCharacters();
    ASSERT_GT(taken.size(), 20000u);  // the ideographs at least
    const std::u32string neighbours = U"一，)（・！“”‘’…—ぁ。」『ー";
    for (char32_t neighbour : neighbours) {
        std::u32string text;
        for (char32_t c : taken) {
            text += c;
            text += neighbour;
        }
        EXPECT_EQ(difference(text), "");
    }
    // Punctuation and kana (all but the ideographs), with a few ideographs.
    std::u32string pool = U"一中文字";
    for (char32_t c : taken) {
        if (g_unichar_get_script(c) != G_UNICODE_SCRIPT_HAN) pool += c;
    }
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::u32string text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) text += pool[random() % pool.size()];
        const std::string fault = difference(text);
        ASSERT_EQ(fault, "");
    }
}

// Text with anything else in it is left to Pango's rules.
TEST(PairwiseBreaks, LeavesOtherTextToPango) {
    const struct {
        const char* what;
        std::u32string text;
        bool taken;
    } cases[] = {
        {"ideographs and CJK punctuation", U"“你好，世界！”他说……——（完）", true},
        {"kana and its marks", U"カタカナー・ぁぃ「ゝ」", true},
        {"empty", U"", false},
        {"a space between words", U"中文 字", false},
        {"the ideographic space", U"中文\u3000字", false},
        {"a digit", U"第1章", false},
        {"fullwidth digits, which break as ideographs", U"第１２章", true},
        {"a Latin letter", U"中a文", false},
        {"a combining sound mark", U"か\u3099", false},
        {"a halfwidth sound mark", U"ｶﾞ", false},
        {"a line separator", U"中\u2028文", false},
        {"a hyphen", U"中-文", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool taken = false;
        EXPECT_EQ(difference(c.text, &taken), "");
        EXPECT_EQ(taken, c.taken);
    }
}
