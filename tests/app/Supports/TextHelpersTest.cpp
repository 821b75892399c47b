/*
 * Tests text helpers from several modules: word counting and substrings by width, HTML escaping in
 * both directions, percent and Base64 encodings, UUID strings, trimming, parsing of points, sizes
 * and dates, path parts, collapsing runs of characters, and relative time descriptions. Most
 * checks are tables run in a loop, with the input streamed on failure. The time test fixes now and
 * the locale with DateFormatScope so that relative texts and dates stay stable.
 */
#include <gtest/gtest.h>

#include "app/Supports/NSMutableStringHTMLEncoding.h"
#include "app/Supports/NSStringCountWord.h"
#include "app/Supports/NSStringNSStringExtra.h"
#include "app/Supports/NSStringNSStringUtils.h"
#include "app/Supports/NSStringUVABase.h"
#include "platform/foundation/DateFormat.h"

TEST(NSStringCountWord, WideCharactersCountOneNarrowOnesHalf) {
    // Wide characters count 1 and narrow ones 0.5, and the sum is rounded up. For example, "中文 ab"
    // is 1 + 1 + 0.5 + 0.5 + 0.5 = 3.5 → 4. Spaces inside the text and at its front count, while a
    // text made only of whitespace gives 0.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},     {"   ", 0},     {"\t \t", 0}, {"a", 1}, {"ab", 1},          {"abc", 2},
        {"中文", 2}, {"中文 ab", 4}, {" 中", 2},   {"😀", 2}, {"hello world", 6}, {"读 a 书", 4},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(NSStringCountWord::wordsCount(text), count) << text;
    }
}

TEST(NSStringCountWord, SubstringByHalfWidths) {
    // a:0 b:1 中:2-3 文:4-5 c:6 d:7
    const char* text = "ab中文cd";
    struct Case {
        std::size_t location, length;
        const char* expected;
    };
    // A character only partly inside the range is left out: 0+3 cuts 中 and gives "ab", and 3+4
    // starts inside 中 and gives "文c". A start at the end gives an empty text, and SIZE_MAX as the
    // length does not overflow the range.
    const Case cases[] = {{0, 3, "ab"},   {2, 2, "中"}, {3, 4, "文c"},
                          {0, 100, text}, {8, 1, ""},   {0, SIZE_MAX, text}};
    for (const auto& c : cases) {
        EXPECT_EQ(NSStringCountWord::uniSubStringWithRange(text, c.location, c.length), c.expected)
            << c.location << "+" << c.length;
    }
}

TEST(HTMLEncoding, EscapesOnceInOrder) {
    // Ampersands are escaped, so an existing entity is escaped again ("&lt;" becomes "&amp;lt;")
    // while the newly written ones are not.
    std::string text = "a<b>&\"c\" &lt;";
    NSMutableStringHTMLEncoding::escapeHTML(text);
    EXPECT_EQ(text, "a&lt;b&gt;&amp;&quot;c&quot; &amp;lt;");
    EXPECT_EQ(NSStringNSStringUtils::escapeHTML("<p>\"中\"</p>"),
              "&lt;p&gt;&quot;中&quot;&lt;/p&gt;");
    // Unescaping undoes one level: "&amp;lt;" becomes "&lt;", and the unhandled "&nbsp;" is left
    // as it is.
    EXPECT_EQ(NSStringNSStringUtils::unescapeHTML("&lt;p&gt;&quot;x&quot; &amp;lt; &nbsp;"),
              "<p>\"x\" &lt; &nbsp;");
    std::string original = "x < y && \"z\" > &amp;";
    EXPECT_EQ(NSStringNSStringUtils::unescapeHTML(NSStringNSStringUtils::escapeHTML(original)),
              original);
}

TEST(NSStringNSStringUtils, EncodingsAndUuids) {
    using namespace NSStringNSStringUtils;
    // Letters, '-' and '_' stay, while '.', '/' and the space are escaped; non-ASCII text is
    // escaped byte by byte in UTF-8.
    EXPECT_EQ(encodeAsURIComponent("a-b_c.d e/中"), "a-b_c%2Ed%20e%2F%E4%B8%AD");
    // The second argument lists the characters kept as they are; the embedded zero byte counts
    // because the view's length is 4.
    EXPECT_EQ(percentEscaped(std::string_view("z\0!~", 4), "!"), "z%00!%7E");
    EXPECT_EQ(base64encode("中文"), "5Lit5paH");
    EXPECT_EQ(decodeBase64("5Lit5paH"), "中文");
    EXPECT_EQ(decodeBase64("%%%"), std::nullopt);
    EXPECT_EQ(decodeBase64("/w=="), std::nullopt);  // the byte FF is no UTF-8 text
    EXPECT_EQ(stringWithNewUUID().size(), 36u);
    EXPECT_NE(stringWithNewUUID(), NSStringNSStringExtra::GetUUID());
}

TEST(NSStringUVABase, TextHelpers) {
    using namespace NSStringUVABase;
    EXPECT_EQ(trimWhitespace(" \t\n 中 文 \u3000\n"), "中 文");
    EXPECT_EQ(trimWhitespace("   "), "");
    // '~', '.', '_' and '-' stay as they are; every other reserved character is escaped.
    EXPECT_EQ(URLEncodeString("a b!*'();:@&=+$,/?%#[]~._-中"),
              "a%20b%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D~._-%E4%B8%AD");
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(encodeToBase64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(decodeFromBase64(""), "");
    EXPECT_EQ(decodeFromBase64("Zm9vYmFy"), "foobar");
    // Points and sizes parse as two comma-separated numbers, spaces allowed; a missing second
    // number gives 0.
    EXPECT_EQ(toCGPoint("1.5,-2"), (graphics::Point{1.5, -2}));
    EXPECT_EQ(toCGSize("768, 1024"), (graphics::Size{768, 1024}));
    EXPECT_EQ(toCGPoint("3"), (graphics::Point{3, 0}));
    EXPECT_EQ(toNSDate("2011-03-05T14:07:09Z"), foundation::Date{1299334029});
    EXPECT_EQ(toNSDate("2011-03-05 14:07:09"), std::nullopt);
}

TEST(NSStringUVABase, PathParts) {
    using namespace NSStringUVABase;
    struct Case {
        const char *path, *name, *type, *withoutType;
    };
    // fileName drops the folders and only the last extension, and fileType is that extension
    // without its dot. fileParentFolder returns the path with just that extension removed. A dot
    // in a folder name is not taken as an extension.
    const Case cases[] = {
        {"/a/b/book.epub", "book", "epub", "/a/b/book"},
        {"a/b.tar.gz", "b.tar", "gz", "a/b.tar"},
        {"/a.d/readme", "readme", "", "/a.d/readme"},
        {"cover.JPG", "cover", "JPG", "cover"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileName(c.path), c.name) << c.path;
        EXPECT_EQ(fileType(c.path), c.type) << c.path;
        EXPECT_EQ(fileParentFolder(c.path), c.withoutType) << c.path;
    }
}

TEST(NSStringNSStringExtra, CollapsesRuns) {
    using NSStringNSStringExtra::stringByRemovingDuplicateCharacters;
    // Each run of a listed character shrinks to one, a trailing run included; an empty list
    // changes nothing.
    EXPECT_EQ(stringByRemovingDuplicateCharacters("a//b///c/", "/"), "a/b/c/");
    EXPECT_EQ(stringByRemovingDuplicateCharacters("好好好学习", "好"), "好学习");
    EXPECT_EQ(stringByRemovingDuplicateCharacters("abc", ""), "abc");
}

TEST(NSStringNSStringExtra, TimeDescriptionsRelativeToNow) {
    using namespace NSStringNSStringExtra;
    const double now = 1299334029;  // 2011-03-05 14:07:09 UTC
    foundation::DateFormatScope scope(foundation::Date{now}, "UTC", "en_US");
    // Future times clamp to 0 seconds. The unit steps at 60, 3600 and 86400 seconds, and the count
    // is truncated, so 86399 s is 23 hours. At 2629743 s the text becomes a MM/dd/yyyy date:
    // 1299334029 − 2629743 = 1296704286, which falls on 3 February 2011.
    const std::pair<double, const char*> relative[] = {
        {-5, "0秒钟前"},     {0, "0秒钟前"},          {59, "59秒钟前"},    {60, "1分钟前"},
        {3599, "59分钟前"},  {3600, "1小时前"},       {86399, "23小时前"}, {86400, "1天前"},
        {2629742, "30天前"}, {2629743, "02/03/2011"},
    };
    for (const auto& [ago, expected] : relative) {
        EXPECT_EQ(relativeTimeDescription(std::to_string(static_cast<long long>(now - ago))),
                  expected)
            << ago;
    }
    // The input is MM/dd/yyyy HH:mm:ss. 9 s before now still reads 1 minute, 57 min 9 s reads 57
    // minutes, 67 min 9 s reads 1 hour, and a full day back gives the yyyy-MM-dd date.
    EXPECT_EQ(dateStringToTimeInterval("03/05/2011 14:07:00"), "1 minutes before");
    EXPECT_EQ(dateStringToTimeInterval("03/05/2011 13:10:00"), "57 minutes before");
    EXPECT_EQ(dateStringToTimeInterval("03/05/2011 13:00:00"), "1 hours before");
    EXPECT_EQ(dateStringToTimeInterval("03/05/2011 12:07:09"), "2 hours before");
    EXPECT_EQ(dateStringToTimeInterval("03/04/2011 14:07:09"), "2011-03-04");
    EXPECT_EQ(dateStringToTimeInterval("yesterday"), std::nullopt);
    // Gives, as text, the seconds since 1970 of midnight UTC on the parsed date.
    EXPECT_EQ(stringToDateTimeInterval("Mar 5, 2011"), "1299283200");
    EXPECT_EQ(stringToDateTimeInterval("5.3.2011"), std::nullopt);
}
