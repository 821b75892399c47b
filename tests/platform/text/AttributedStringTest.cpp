/*
 * Builds attributed strings with AttributedStringBuilder and checks the results. Length counts
 * UTF-16 units, with one U+FFFC character for each attachment, and offsets convert both ways
 * between UTF-16 units and UTF-8 bytes. Runs report the attributes and effective range at a
 * position, and substrings and withAttributes keep or change attributes run by run. The builder
 * merges neighbouring text with equal attributes but gives each attachment a run of its own.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Utf16.h"
#include "platform/text/AttributedString.h"
#include "platform/text/AttributedStringBuilder.h"

using namespace text;

namespace {

TextAttributes bold() {
    TextAttributes a;
    a.font.bold = true;
    return a;
}

// "中a😀" + attachment + "b": the emoji takes two UTF-16 units.
AttributedString sample() {
    AttributedStringBuilder builder;
    builder.append("中a", TextAttributes{});
    builder.append("😀", bold());
    builder.appendAttachment(std::make_shared<TextAttachment>(), TextAttributes{});
    builder.append("b", TextAttributes{});
    return std::move(builder).build();
}

}  // namespace

TEST(AttributedString, CountsUtf16UnitsAndOneCharacterPerAttachment) {
    AttributedString s = sample();
    EXPECT_EQ(s.length(), 6u);  // 中 a 😀(2) U+FFFC b
    EXPECT_EQ(s.plainText(), "中a😀b");
    EXPECT_EQ(s.string(),
              "中a😀\xEF\xBF\xBC"
              "b");
    // Each pair is a UTF-16 offset and its byte offset. 中 takes three bytes and one unit, a one
    // byte, the emoji four bytes and two units, and U+FFFC three bytes. So unit 4 sits at byte
    // 3+1+4 = 8, and unit 6, the end, at byte 12.
    const std::pair<std::size_t, std::size_t> offsets[] = {{0, 0}, {1, 3},  {2, 4},
                                                           {4, 8}, {5, 11}, {6, 12}};
    for (const auto& [utf16, byte] : offsets) {
        EXPECT_EQ(s.byteOffset(utf16), byte) << utf16;
        EXPECT_EQ(s.utf16Offset(byte), utf16) << byte;
    }
}

// Runs longer than the stretches the conversions skip, of characters of
// every length and ill-formed bytes: every offset converts as counting from
// the run's start does.
TEST(AttributedString, ConvertsOffsetsInLongRunsAsCountingFromTheRunsStart) {
    std::string mixed;
    // Each repetition holds one character of each UTF-8 length from one to four bytes, ten bytes
    // and five UTF-16 units in all; forty repetitions give 400 bytes.
    for (int i = 0; i < 40; ++i) mixed += "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
    const std::string illFormed = "x\xE4\xB8 y\xF0\x9F\x98\xFF\xC0z";
    AttributedStringBuilder builder;
    builder.append(mixed, TextAttributes{});
    builder.append(illFormed + mixed, bold());
    builder.append("end", TextAttributes{});
    AttributedString s = std::move(builder).build();
    ASSERT_GE(s.runs().size(), 3u);
    for (const AttributedString::Run& run : s.runs()) {
        std::string_view bytes(s.string().data() + run.byteStart, run.byteLength);
        // The loop runs up to and including the run's end; for the last run that unit equals the
        // string's length, and the check below skips it.
        for (std::size_t unit = 0; unit <= run.range.length; ++unit) {
            std::size_t byte = run.byteStart + foundation::utf8OffsetFromUtf16(bytes, unit);
            if (run.range.location + unit < s.length())
                ASSERT_EQ(s.byteOffset(run.range.location + unit), byte) << unit;
        }
        for (std::size_t byte = 0; byte < run.byteLength; ++byte) {
            std::size_t unit = run.range.location + foundation::utf16OffsetFromUtf8(bytes, byte);
            ASSERT_EQ(s.utf16Offset(run.byteStart + byte), unit) << byte;
        }
    }
}

TEST(AttributedString, RunsAndEffectiveRanges) {
    AttributedString s = sample();
    // There are four runs: the plain "中a", the bold emoji, the attachment and the plain "b".
    ASSERT_EQ(s.runs().size(), 4u);
    TextRange range;
    const TextAttributes* a = s.attributesAt(3, &range);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->font.bold);
    EXPECT_EQ(range, (TextRange{2, 2}));
    const TextAttributes* attachment = s.attributesAt(4, &range);
    ASSERT_NE(attachment, nullptr);
    EXPECT_NE(attachment->attachment, nullptr);
    EXPECT_EQ(range, (TextRange{4, 1}));
    // Position 6 equals the length, one past the last character, so no attributes are found there.
    EXPECT_EQ(s.attributesAt(6), nullptr);
}

TEST(AttributedString, SubstringsKeepAttributes) {
    AttributedString s = sample();
    EXPECT_EQ(s.substring({1, 3}), "a😀");
    // Units 2 to 4 hold the bold emoji and the attachment, so the substring keeps their two runs.
    AttributedString part = s.attributedSubstring({2, 3});
    EXPECT_EQ(part.length(), 3u);
    ASSERT_EQ(part.runs().size(), 2u);
    EXPECT_TRUE(part.runs()[0].attributes.font.bold);
    EXPECT_NE(part.runs()[1].attributes.attachment, nullptr);

    AttributedString red = s.withAttributes([](TextAttributes& a) {
        a.color = graphics::Color{1, 0, 0, 1};
    });
    EXPECT_EQ(red.string(), s.string());
    for (const auto& run : red.runs())
        EXPECT_EQ(run.attributes.color, (graphics::Color{1, 0, 0, 1}));
}

TEST(AttributedStringBuilder, MergesEqualNeighboursButNotAttachments) {
    AttributedStringBuilder builder;
    builder.append("ab", TextAttributes{});
    builder.append("cd", TextAttributes{});
    auto image = std::make_shared<TextAttachment>();
    builder.appendAttachment(image, TextAttributes{});
    builder.appendAttachment(image, TextAttributes{});
    builder.removeLastBytes(0);
    AttributedString s = std::move(builder).build();
    // The two text appends merge into one run of four units. The two attachments stay separate
    // runs even though they share one image, and removeLastBytes(0) changes nothing.
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[0].range, (TextRange{0, 4}));
    // plainText leaves attachment characters out.
    EXPECT_EQ(s.plainText(), "abcd");
}
