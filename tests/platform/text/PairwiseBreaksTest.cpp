// The break attributes of CJK and Latin text worked out pair by pair,
// against Pango's whole set of rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/CjkBreakRules.h"
#include "platform/text/PairwiseBreaks.h"
#include "tests/platform/text/TextTestSupport.h"

using namespace text;
using texttest::utf8;

namespace {

bool inNumber(char32_t c) {
    switch (g_unichar_break_type(c)) {
        case G_UNICODE_BREAK_NUMERIC:
        case G_UNICODE_BREAK_PREFIX:
        case G_UNICODE_BREAK_POSTFIX:
        case G_UNICODE_BREAK_OPEN_PUNCTUATION:
        case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
        case G_UNICODE_BREAK_CLOSE_PARENTHESIS:
        case G_UNICODE_BREAK_HYPHEN:
        case G_UNICODE_BREAK_INFIX_SEPARATOR:
        case G_UNICODE_BREAK_SYMBOL:
            return true;
        default:
            return false;
    }
}

// Where the table may differ from Pango's rules, and why that is accepted.
// Pango 1.56 follows Unicode's revised rule for numbers, which keeps a
// prefix, brackets and separators with a digit two or three characters on
// ("$(:2", "+(.5"): the table looks one character ahead. Such strings of
// signs are no text of a book, and the table's answer is the same with
// every release.
bool acceptedDifference(const std::u32string& text, int i) {
    if (pango_version() < PANGO_VERSION_ENCODE(1, 56, 0)) return false;
    if (i < 1 || i >= static_cast<int>(text.size())) return false;
    if (!inNumber(text[i]) || !inNumber(text[i - 1])) return false;
    for (int k = i + 1; k <= i + 3 && k < static_cast<int>(text.size()); ++k) {
        if (g_unichar_break_type(text[k]) == G_UNICODE_BREAK_NUMERIC) return true;
        if (!inNumber(text[k])) return false;
    }
    return false;
}

// The first place where the two ways differ in a field the pairwise one
// fills, described; empty when they agree. Empty too, and `taken` false,
// where the pairwise way does not take the text.
std::string difference(const std::u32string& text, bool* taken = nullptr) {
    const std::string bytes = utf8(text);
    const int count = static_cast<int>(text.size());
    std::vector<PangoLogAttr> ours(text.size() + 1), pango(text.size() + 1);
    const bool took = pairwiseBreaks(bytes, count, ours.data());
    if (taken) *taken = took;
    if (!took) return "";
    PangoAnalysis analysis{};
    pango_default_break(bytes.data(), static_cast<int>(bytes.size()), &analysis, pango.data(),
                        count + 1);
    // The engine's rules over both (CjkBreakRules.h); the middle dots' rule
    // is the language's, and keeps the line separator's mandatory break,
    // which only Pango's answers mark.
    const std::vector<BreakChange> changes = cjkBreakChanges(bytes, false);
    applyBreakChanges(changes, ours.data());
    applyBreakChanges(changes, pango.data());
    for (int i = 0; i <= count; ++i) {
        const PangoLogAttr& a = ours[i];
        const PangoLogAttr& b = pango[i];
        if (a.is_line_break != b.is_line_break && a.is_cursor_position == b.is_cursor_position &&
            a.is_white == b.is_white && acceptedDifference(text, i))
            continue;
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

// A character of each line-break class and kind of character the pairwise
// way takes together (wide and narrow apart), the first of them.
std::u32string classSamples(const std::u32string& taken) {
    std::u32string samples;
    std::vector<bool> seen(64 * 32 * 2);
    for (char32_t c : taken) {
        const std::size_t traits =
            (g_unichar_break_type(c) * 32 + g_unichar_type(c)) * 2 + g_unichar_iswide(c);
        if (seen[traits]) continue;
        seen[traits] = true;
        samples += c;
    }
    return samples;
}

}  // namespace

// Each character it takes, before and after a character of each class it
// takes, with and without spaces between; each pair of classes after each
// kind of start; and random runs of Latin and CJK text, of numbers and
// punctuation, where a rule reaching further back than the last character
// but spaces would show: the same as Pango's rules.
TEST(PairwiseBreaks, AgreesWithPangosRules) {
    const std::u32string taken = takenCharacters();
    ASSERT_GT(taken.size(), 20000u);  // the ideographs at least
    const std::u32string samples = classSamples(taken);
    ASSERT_GT(samples.size(), 30u);
    // The ideographs beyond the Basic Multilingual Plane, one in 31.
    std::u32string swept;
    for (char32_t c : taken)
        if (c < 0x10000 || c % 31 == 0) swept += c;
    for (char32_t neighbour : samples) {
        for (const std::u32string between : {U"", U" "}) {
            std::u32string text;
            for (char32_t c : swept) {
                text += c;
                text += between;
                text += neighbour;
                text += between;
            }
            ASSERT_EQ(difference(text), "") << "next to U+" << std::hex << unsigned(neighbour);
        }
    }
    for (const std::u32string lead : {U"", U"a", U"一 ", U"(", U"1"}) {
        for (char32_t a : samples) {
            for (const std::u32string between : {U"", U" ", U"  "}) {
                for (char32_t b : samples) {
                    ASSERT_EQ(difference(lead + a + between + b + U"z"), "");
                }
            }
        }
    }
    std::u32string latin, all;
    for (char32_t c : taken) {
        if (c < 0x2E80) latin += c;
        if (c < 0x4E00 || c % 211 == 0) all += c;
    }
    latin += U"etaoin shrdlu       0123456789\u2028\u2028";
    const std::u32string numbers = U"0123456789 ,.:;/-+$%()[]{}'\"!?ab\u2028";
    std::mt19937 random(20261215);
    for (int round = 0; round < 9000; ++round) {
        const std::u32string& pool = round % 3 == 0 ? latin : round % 3 == 1 ? all : numbers;
        std::u32string text;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) text += pool[random() % pool.size()];
        bool took = false;
        ASSERT_EQ(difference(text, &took), "");
        ASSERT_TRUE(took);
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
        {"kana", U"カタカナー・ぁぃ「ゝ」", true},
        {"Latin words, digits and punctuation", U"It was 3.14 (or so) -- \"wait\", she said.",
         true},
        {"Chinese with Latin, digits and spaces", U"第1章 使用 debmake 命令，见 §2.3。\u3000完",
         true},
        {"a tab", U"a\tb", true},
        {"lines of a program", U"if (a) {\u2028  b();\u2028}\u2028\u2028中\u2028 文", true},
        {"empty", U"", false},
        {"a combining sound mark", U"か\u3099", false},
        {"a halfwidth sound mark", U"ｶﾞ", false},
        {"a combining accent", U"cafe\u0301", false},
        {"a paragraph separator", U"中\u2029文", false},
        {"a zero-width space", U"a\u200Bb", false},
        {"Hangul", U"한국어", false},
        {"Cyrillic and Greek", U"язык λόγος", true},
        {"box drawing, arrows and shapes", U"┌─┬─┐│中│→←↑↓■□▲△○●◆★☆※", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool taken = false;
        EXPECT_EQ(difference(c.text, &taken), "");
        EXPECT_EQ(taken, c.taken);
    }
}

// The table is the process's, filled as threads meet its cases: threads
// that start on the same text together (each test runs in a process of its
// own, so here they are the first) all get Pango's answers.
TEST(PairwiseBreaks, TheSameOnEveryThread) {
    const std::u32string text =
        U"第1章 使用 debmake 命令（见 §2.3）：“It was 3.14, or so,” she said — ＄(1) …完。";
    std::vector<std::string> faults(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < faults.size(); ++t)
        threads.emplace_back([&, t] { faults[t] = difference(text); });
    for (auto& thread : threads) thread.join();
    for (const auto& fault : faults) EXPECT_EQ(fault, "");
}
