/*
 * Tests the NSStringHelper string helpers, and checks NSStringUVABase::MD5 against md5. The cases
 * pin the edges of each helper: where hashing stops, how integer scanning treats whitespace, signs
 * and overflow, how number grouping changes with the locale, the default case-insensitive search,
 * and how truncation shares the length between text and ellipsis. Locale-dependent results run
 * under foundation::DateFormatScope, which sets the locale the formatter reads.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/Supports/NSStringHelper.h"
#include "app/Supports/NSStringUVABase.h"
#include "platform/foundation/DateFormat.h"

using namespace NSStringHelper;

TEST(NSStringHelper, Md5OfUtf8TextUpToTheFirstZeroByte) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::string("abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},
    };
    // The text with an embedded zero byte hashes like "abc", so hashing stops at the first zero
    // byte.
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(md5(text), digest);
        EXPECT_EQ(NSStringUVABase::MD5(text), md5(text));
    }
    EXPECT_EQ(NSStringUVABase::MD5("中文"), md5("中文"));
    EXPECT_EQ(md5("中文").size(), 32u);
}

TEST(NSStringHelper, LongLongValueScansTheFront) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // longLongValue skips leading whitespace, the ideographic space included, then takes one
    // optional sign and the digits up to the first other character. A sign followed by a space
    // gives 0. Values past the 64-bit range clamp to the largest or smallest value.
    const std::pair<const char*, std::int64_t> cases[] = {
        {" 42abc", 42},
        {"abc", 0},
        {"", 0},
        {"-17", -17},
        {"+5", 5},
        {" \t\n 7", 7},
        {"\u30001234", 1234},  // ideographic space
        {"- 5", 0},
        {"12.9", 12},
        {"9223372036854775807", kMax},
        {"9223372036854775808", kMax},
        {"-9223372036854775808", kMin},
        {"-99999999999999999999", kMin},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(longLongValue(text), value) << text;
    // longValue keeps the low 32 bits: 4294967297 is 2^32 + 1, which gives 1.
    EXPECT_EQ(longValue("4294967297"), 1);
    EXPECT_EQ(longValue("-42"), -42);
}

TEST(NSStringHelper, UnsignedLongLongValueTakesEveryDigit) {
    // Every digit anywhere in the text is taken, and everything else is skipped, the minus sign
    // included. Overflow wraps modulo 2^64, so 2^64 gives 0, and 99999999999999999999 − 5·2^64 =
    // 7766279631452241919.
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"1a2", 12},
        {"", 0},
        {"no digits", 0},
        {"a-1b2c3", 123},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", 0},  // wraps
        {"99999999999999999999", 7766279631452241919ull},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(unsignedLongLongValue(text), value) << text;
    // digitValue gives 0 to 9 only for ASCII digits and 10 for anything else, even a digit from
    // another script.
    EXPECT_EQ(digitValue(U'0'), 0);
    EXPECT_EQ(digitValue(U'9'), 9);
    EXPECT_EQ(digitValue(U'a'), 10);
    EXPECT_EQ(digitValue(U'٣'), 10);
}

TEST(NSStringHelper, FormattedUnsignedIntegerFollowsTheLocale) {
    {
        // The inner block ends its scope before the de_DE scope begins, so each check reads only
        // its own locale.
        foundation::DateFormatScope scope(std::nullopt, "UTC", "en_US");
        EXPECT_EQ(stringWithFormattedUnsignedInteger(1234567), "1,234,567");
        EXPECT_EQ(stringWithFormattedUnsignedInteger(18446744073709551615ull),
                  "18,446,744,073,709,551,615");
    }
    foundation::DateFormatScope scope(std::nullopt, "UTC", "de_DE");
    EXPECT_EQ(stringWithFormattedUnsignedInteger(1234567), "1.234.567");
}

TEST(NSStringHelper, ContainsString) {
    // Search ignores case by default; kCompareNone makes it case-sensitive. An empty needle is
    // never found.
    EXPECT_TRUE(containsString("Hello World", "WORLD"));
    EXPECT_FALSE(containsString("Hello World", "WORLD", kCompareNone));
    EXPECT_TRUE(containsString("Hello World", "World", kCompareNone));
    EXPECT_TRUE(containsString("阅读器 Reader", "读器"));
    EXPECT_FALSE(containsString("abc", ""));
    EXPECT_FALSE(containsString("abc", "abcd"));
}

TEST(NSStringHelper, TruncatesToTheLength) {
    using D = TruncateDirection;
    // The length counts the ellipsis too. At 7 with "...", four characters are kept, split 2 + 2
    // in the middle; at 8 the split is 3 + 2, so the front takes the odd one. A one-character
    // ellipsis costs one, and a length below the ellipsis cuts the ellipsis itself. The emoji uses
    // two units, as the Start case shows, where it alone fills the two that are left.
    struct Case {
        const char* text;
        std::size_t length;
        D direction;
        const char* ellipsis;
        const char* expected;
    };
    const Case cases[] = {
        {"abcdefghij", 10, D::End, "...", "abcdefghij"},
        {"abcdefghij", 7, D::End, "...", "abcd..."},
        {"abcdefghij", 7, D::Start, "...", "...ghij"},
        {"abcdefghij", 7, D::Middle, "...", "ab...ij"},
        {"abcdefghij", 8, D::Middle, "...", "abc...ij"},
        {"abcdefghij", 5, D::End, "…", "abcd…"},
        {"abcdefghij", 2, D::End, "...", ".."},
        {"中文阅读器软件", 5, D::End, "...", "中文..."},
        {"a😀bcdef", 5, D::End, "...", "a..."},  // the emoji is not split
        {"abcde😀", 5, D::Start, "...", "...😀"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stringByTruncatingToLength(c.text, c.length, c.direction, c.ellipsis), c.expected)
            << c.text << " " << c.length;
    }
    EXPECT_EQ(stringByTruncatingToLength("abcdefghij", 7), "abcd...");
}
