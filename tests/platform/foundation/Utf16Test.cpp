#include <gtest/gtest.h>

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
