/*
 * Tests QFTextUtil's line counting and paging with a 14-point system font. It builds long Chinese
 * strings with a repeat helper and checks the results against widths chosen to hold whole numbers
 * of characters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Supports/UI/QFTextUtil.h"
#include "platform/graphics/TextRenderer.h"

namespace {

// Joins n copies of s. An n of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(QFTextUtil, CountsTheLinesATextTakes) {
    const auto font = graphics::Font::systemFont(14);
    // Chinese characters are as wide as the font is large, so these widths
    // hold 10, 9 and 20 characters a line.
    const struct {
        std::string text;
        int width;
        int lines;
    } cases[] = {
        {"", 412, 0},
        {"您的反馈", 412, 1},
        {repeat("中", 30), 140, 3},
        {repeat("中", 30), 126, 4},
        {repeat("中", 40), 280, 2},
        {repeat("中", 41), 280, 3},
        // Taller than 2000 points: counted as the 2000 points.
        {repeat("中", 3000), 14, static_cast<int>(std::floor(2000 / font.lineHeight()))},
    };
    // Each case pairs a text and width with its line count. For example, 30 characters at width
    // 140 hold 10 a line and take 3 lines, while at width 126 they hold 9 a line and need ceil(30
    // / 9) = 4 lines.
    for (const auto& c : cases) {
        EXPECT_EQ(QFTextUtil::getStringLines(c.text, font, c.width), c.lines)
            << c.text.size() << " bytes at " << c.width;
    }
}

TEST(QFTextUtil, PagesByParagraphsCoverEveryCharacterOnce) {
    const auto font = graphics::Font::systemFont(14);
    const double line =
        graphics::TextRenderer::measure("Sample样本", graphics::TextStyle{font}).size.height;
    const ui::Rect rect{0, 0, 140, std::floor(line * 3) + 1};  // 3 lines of 10 characters
    const std::string text = repeat("中", 25) + "\n" + repeat("文", 5) + "\n" + repeat("字", 12);
    const auto pages = QFTextUtil::getPagesOfString(text, font, rect, 0);
    int next = 0;
    // Pages must be non-empty and contiguous, each starting where the previous one ended.
    for (auto [location, length] : pages) {
        EXPECT_EQ(location, next);
        EXPECT_GT(length, 0);
        next = location + length;
    }
    // The pages cover 25 + 5 + 12 characters plus two newlines, so the last page ends at 44.
    EXPECT_EQ(next, 25 + 1 + 5 + 1 + 12);
    EXPECT_EQ(pages.front(), (QFTextUtil::TextRange{0, 26}));  // the first paragraph fills it
    // With 1 instead of 0 as the last argument, the same text comes back as a single page.
    EXPECT_EQ(QFTextUtil::getPagesOfString(text, font, rect, 1).size(), 1u);
    // Empty text still yields one empty range at 0. This overload takes a Size and no last
    // argument.
    EXPECT_EQ(QFTextUtil::getPagesOfString("", font, ui::Size{100, 100}),
              (std::vector<QFTextUtil::TextRange>{{0, 0}}));
}
