#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/foundation/Utf16.h"

using namespace foundation;

namespace {

// "a" (1 byte, 1 unit), "中" (3 bytes, 1 unit), "😀" (4 bytes, 2 units), "b".
const std::string kMixed = "a中😀b";

}  // namespace

TEST(Utf16, LengthCountsCodeUnits) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("阅读器"), 3u);
    EXPECT_EQ(utf16Length(kMixed), 5u);
    EXPECT_EQ(utf16Length("é"), 1u);
}

TEST(Utf16, OffsetsConvertBothWays) {
    // utf16 offset -> byte offset, including the middle of the surrogate pair (3).
    const std::pair<std::size_t, std::size_t> toBytes[] = {{0, 0}, {1, 1}, {2, 4}, {3, 4},
                                                           {4, 8}, {5, 9}, {99, 9}};
    for (auto [units, bytes] : toBytes) {
        EXPECT_EQ(utf8OffsetFromUtf16(kMixed, units), bytes) << units;
    }
    // byte offset -> utf16 offset, including offsets inside a character.
    const std::pair<std::size_t, std::size_t> toUnits[] = {{0, 0}, {1, 1}, {2, 1}, {4, 2},
                                                           {6, 2}, {8, 4}, {9, 5}, {99, 5}};
    for (auto [bytes, units] : toUnits) {
        EXPECT_EQ(utf16OffsetFromUtf8(kMixed, bytes), units) << bytes;
    }
}

TEST(Utf16, SubstringByUtf16Range) {
    EXPECT_EQ(utf16Substring(kMixed, 1, 1), "中");
    EXPECT_EQ(utf16Substring(kMixed, 2, 2), "😀");
    EXPECT_EQ(utf16Substring(kMixed, 1, 4), "中😀b");
    EXPECT_EQ(utf16Substring(kMixed, 2, 1), "");  // half an astral character is no character
    EXPECT_EQ(utf16Substring(kMixed, 4, 100), "b");
    EXPECT_EQ(utf16Substring(kMixed, 9, 1), "");
    EXPECT_EQ(utf16Substring(kMixed, 1, SIZE_MAX), "中😀b");
}

TEST(Utf16, IllFormedInputCountsOneUnitPerBadSequence) {
    struct Case {
        std::string text;
        std::size_t units;
    };
    const Case cases[] = {
        {"\xff", 1},  // never a lead byte
        {"a\x80"
         "b",
         3},              // stray continuation byte
        {"\xe4\xb8", 1},  // truncated 3-byte sequence at the end
        {"\xe4\xb8"
         "a",
         2},                      // truncated before an ASCII byte
        {"\xc0\xaf", 2},          // overlong "/" is two bad bytes
        {"\xed\xa0\x80", 3},      // an encoded surrogate
        {"\xf4\x90\x80\x80", 4},  // above U+10FFFF
        {"\xf0\x9f\x98", 1},      // truncated emoji
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf16Length(c.text), c.units) << testing::PrintToString(c.text);
        EXPECT_EQ(utf8OffsetFromUtf16(c.text, c.units), c.text.size());
        EXPECT_EQ(utf16OffsetFromUtf8(c.text, c.text.size()), c.units);
        EXPECT_FALSE(isWellFormedUtf8(c.text)) << testing::PrintToString(c.text);
    }
    EXPECT_TRUE(isWellFormedUtf8(kMixed));
    EXPECT_TRUE(isWellFormedUtf8(""));
}

TEST(Utf16, ConvertsToCodeUnitsWithReplacements) {
    const struct {
        std::string utf8;
        std::u16string expected;
    } cases[] = {
        {"", u""},
        {"a书", u"a书"},
        {"\xF0\x9F\x93\x96", u"\U0001F4D6"},      // a surrogate pair
        {"a\x80z", u"a\uFFFDz"},                  // stray continuation byte
        {"\xE4\xB9", u"\uFFFD"},                  // cut short: one replacement
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate is not text
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong form
    };
    for (const auto& c : cases) {
        const std::u16string units = foundation::toUtf16(c.utf8);
        EXPECT_EQ(units, c.expected) << c.utf8;
        EXPECT_EQ(units.size(), foundation::utf16Length(c.utf8)) << c.utf8;
    }
}

TEST(Utf16, PreviousCharacterStartStepsBackOneCharacter) {
    const std::string text = "a书\xF0\x9F\x93\x96\x80z";  // a, 书 (3), 📖 (4), stray byte, z
    const struct {
        std::size_t offset;
        std::size_t expected;
    } cases[] = {{0, 0}, {1, 0}, {4, 1}, {8, 4}, {9, 8}, {10, 9}, {99, 9}, {3, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(foundation::previousCharacterStart(text, c.offset), c.expected) << c.offset;
}

TEST(Utf16, LengthAgreesWithTheConversionWhereverABadSequenceStands) {
    // Each piece at the start, in the middle and at the end of CJK and ASCII
    // text, so that it meets both the quick path and the careful one.
    const std::string pieces[] = {
        "中",
        "a",
        "é",
        "😀",
        "\xff",
        "\x80",
        "\xe4\xb8",
        "\xc0\xaf",
        "\xed\xa0\x80",
        "\xed\x9f\xbf",
        "\xe0\x9f\x80",
        "\xe0\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xf0\x9f\x98",
        "\xef\xbc\x8c",
        "\xe1\x80",
    };
    for (const auto& piece : pieces) {
        for (const std::string& around : {std::string("中文"), std::string("ab"), std::string()}) {
            for (const std::string& text :
                 {piece + around, around + piece + around, around + piece}) {
                EXPECT_EQ(utf16Length(text), toUtf16(text).size()) << testing::PrintToString(text);
            }
        }
    }
}

// Offsets converted either way land on the starts of characters (or of
// ill-formed sequences, each one unit): the places the text can be cut
// without changing what it converts to, for ASCII, CJK, pairs and bad
// bytes wherever they stand.
TEST(Utf16, OffsetsAgreeWithTheLengthsOfThePieces) {
    const std::string pieces[] = {
        "中", "a", "é", "😀", "\xff", "\xe4\xb8", "\x80", "\xf0\x9f\x98", "。", "\xed\xa0\x80"};
    std::vector<std::string> texts;
    for (const auto& piece : pieces)
        for (const std::string& around : {std::string("中文"), std::string("ab"), std::string()})
            texts.push_back(around + piece + around + piece);
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::size_t total = utf16Length(text);
        // Where the text may be cut without changing what it converts to.
        std::vector<std::pair<std::size_t, std::size_t>> starts;  // byte, units before it
        for (std::size_t b = 0; b <= text.size(); ++b) {
            const std::u16string before = toUtf16(text.substr(0, b));
            if (before + toUtf16(text.substr(b)) == toUtf16(text))
                starts.emplace_back(b, before.size());
        }
        for (std::size_t u = 0; u <= total + 1; ++u) {
            std::size_t expected = 0;
            for (const auto& [byte, units] : starts)
                if (units <= u) expected = byte;
            EXPECT_EQ(utf8OffsetFromUtf16(text, u), expected) << "unit " << u;
        }
        for (std::size_t b = 0; b <= text.size() + 1; ++b) {
            std::size_t expected = 0;
            for (const auto& [byte, units] : starts)
                if (byte <= b) expected = units;
            EXPECT_EQ(utf16OffsetFromUtf8(text, b), expected) << "byte " << b;
        }
    }
}
