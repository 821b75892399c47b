/*
 * Checks TextRenderer's measuring and drawing with the system font. It covers widths growing with
 * text and boldness, and wrapping by character or by word within a width. It also covers limits on
 * lines and height, tail truncation, and where ink lands for alignment and shadows. Measuring must
 * also give equal results on another thread and while fonts are being prepared in the background.
 * Two helpers build a TextStyle and find the first inked column.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextRenderer.h"
#include "tests/platform/graphics/GraphicsTestSupport.h"

using namespace graphics;
using graphicstest::inkIn;

namespace {

// Sets only font, break mode and line limit; the cases below pass 0 for no line limit and get all
// three lines.
TextStyle style(double size, LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) {
    TextStyle s;
    s.font = Font::systemFont(size);
    s.lineBreak = mode;
    s.maxLines = maxLines;
    return s;
}

// Leftmost column with ink, or -1.
int firstInkColumn(const Image& image) {
    for (int x = 0; x < image.pixelWidth(); ++x) {
        // Each step tests a one-pixel-wide column over the full height.
        if (inkIn(image, x, 0, x + 1, image.pixelHeight()) > 0) return x;
    }
    return -1;
}

}  // namespace

TEST(TextRenderer, WiderTextMeasuresWiderAndBoldIsNotNarrower) {
    TextMetrics short_ = TextRenderer::measure("本地书架", style(17));
    TextMetrics long_ = TextRenderer::measure("本地书架本地书架", style(17));
    EXPECT_GT(long_.size.width, short_.size.width);
    EXPECT_EQ(long_.lineCount, 1);
    // One line measures one line height tall, within a point.
    EXPECT_NEAR(short_.size.height, Font::systemFont(17).lineHeight(), 1.0);
    TextStyle bold = style(17);
    bold.font = Font::boldSystemFont(17);
    EXPECT_GE(TextRenderer::measure("本地书架", bold).size.width, short_.size.width);
    // Empty text measures zero by zero.
    EXPECT_EQ(TextRenderer::measure("", style(17)).size, (Size{0, 0}));
}

TEST(TextRenderer, ChineseWrapsByCharacterIntoTheLinesTheWidthAllows) {
    // Ideographs are one em wide: at 20 points, 100 points take five a line.
    const std::string twelve = "一二三四五六七八九十百千";
    double line = Font::systemFont(20).lineHeight();
    struct Case {
        LineBreakMode mode;
        int maxLines;
        double maxHeight;
        int lines;
    };
    // Twelve ideographs at five a line make 5 + 5 + 2, so 3 lines. A limit of 2 lines, or a height
    // of 2.5 lines, keeps 2 whole lines, and tail truncation to one line keeps 1. Word wrap also
    // gives 3, since it breaks between ideographs.
    const Case cases[] = {
        {LineBreakMode::CharacterWrap, 0, TextRenderer::kUnlimited, 3},
        {LineBreakMode::WordWrap, 0, TextRenderer::kUnlimited, 3},
        {LineBreakMode::CharacterWrap, 2, TextRenderer::kUnlimited, 2},
        {LineBreakMode::CharacterWrap, 0, 2.5 * line, 2},
        {LineBreakMode::TailTruncation, 1, TextRenderer::kUnlimited, 1},
    };
    for (const auto& c : cases) {
        TextMetrics m =
            TextRenderer::measure(twelve, style(20, c.mode, c.maxLines), 100.5, c.maxHeight);
        EXPECT_EQ(m.lineCount, c.lines) << static_cast<int>(c.mode) << " " << c.maxLines;
        EXPECT_NEAR(m.size.height, c.lines * line, 1.0);
        // No line goes past the width given, allowing half a point.
        EXPECT_LE(m.size.width, 101);
    }
    // With no width limit there is no wrapping: one line.
    EXPECT_EQ(TextRenderer::measure(twelve, style(20), TextRenderer::kUnlimited).lineCount, 1);
}

TEST(TextRenderer, WordWrapKeepsWordsWholeWhereCharacterWrapSplitsThem) {
    const std::string text = "reading glasses";
    double full = TextRenderer::measure(text, style(17)).size.width;
    double width = full * 0.8;  // "reading" fits, "reading glass" would
    TextMetrics words = TextRenderer::measure(text, style(17), width);
    TextMetrics chars = TextRenderer::measure(text, style(17, LineBreakMode::CharacterWrap), width);
    EXPECT_EQ(words.lineCount, 2);
    EXPECT_EQ(chars.lineCount, 2);
    // Word wrap breaks after "reading", so its widest line is narrower than the character-wrapped
    // first line, which fills more of the width.
    EXPECT_LT(words.size.width, chars.size.width);
}

TEST(TextRenderer, TailTruncationStaysWithinTheWidth) {
    const std::string text = "一本很长很长很长的书名，长得一行放不下";
    TextMetrics m = TextRenderer::measure(text, style(17, LineBreakMode::TailTruncation, 1), 120);
    EXPECT_EQ(m.lineCount, 1);
    EXPECT_LE(m.size.width, 120);
    // The truncated line still uses over half the width rather than collapsing.
    EXPECT_GT(m.size.width, 60);
}

TEST(TextRenderer, ChineseLabelLeavesInkOnlyWhereTheTextIs) {
    Painter p(Size{200, 60});
    p.setFillColor(Color::white());
    p.fillAll();
    TextRenderer::draw(p, "本地书架", {10, 10, 180, 40}, style(20), Color::black());
    ImagePtr out = p.makeImage();
    double line = Font::systemFont(20).lineHeight();
    // Ink lies within the four glyphs' span, x 10 to 90, over the first line below y 10.
    EXPECT_GT(inkIn(*out, 10, 10, 90, 10 + static_cast<int>(line)), 100);
    EXPECT_EQ(inkIn(*out, 0, 0, 200, 8), 0);
    EXPECT_EQ(inkIn(*out, 100, 0, 200, 60), 0);  // four ideographs end near x 90
    // Nothing lies below the first line plus two pixels of slack.
    EXPECT_EQ(inkIn(*out, 0, 12 + static_cast<int>(line), 200, 60), 0);
}

TEST(TextRenderer, AlignmentLineLimitAndShadow) {
    auto render = [](TextAlignment a, int maxLines, const std::optional<TextShadow>& shadow) {
        Painter p(Size{200, 80});
        TextStyle s = style(16, LineBreakMode::CharacterWrap, maxLines);
        s.alignment = a;
        TextRenderer::draw(p, "书架书架书架书架书架书架书架书架", {0, 0, 200, 80}, s,
                           Color::black(), shadow);
        return p.makeImage();
    };
    ImagePtr left = render(TextAlignment::Left, 0, std::nullopt);
    ImagePtr right = render(TextAlignment::Right, 0, std::nullopt);
    // Sixteen ideographs at 16 points: a full line of twelve, then four.
    EXPECT_GT(inkIn(*left, 0, 20, 40, 40), 0);
    // Right-aligned, the four-ideograph second line (64 points) sits at x 136 to 200, so there is
    // no ink left of 120 and some right of 140.
    EXPECT_EQ(inkIn(*right, 0, 20, 120, 40), 0);
    EXPECT_GT(inkIn(*right, 140, 20, 200, 40), 0);
    ImagePtr oneLine = render(TextAlignment::Left, 1, std::nullopt);
    // With one line allowed, nothing is drawn from y 26 down.
    EXPECT_EQ(inkIn(*oneLine, 0, 26, 200, 80), 0);
    ImagePtr shadowed = render(TextAlignment::Left, 1, TextShadow{Color::black(), {0, 30}});
    // The shadow, offset 30 points down, puts ink below the only line.
    EXPECT_GT(inkIn(*shadowed, 0, 32, 200, 60), 0);
    // Left-aligned text starts within 4 pixels of the left edge.
    EXPECT_LT(firstInkColumn(*left), 4);
}

TEST(TextRenderer, MeasuresTheSameOnEveryThread) {
    const std::string text = "阅读位置在后台线程上计算的页数必须与显示的页数一致。";
    TextStyle s = style(18, LineBreakMode::CharacterWrap);
    TextMetrics here = TextRenderer::measure(text, s, 150);
    TextMetrics there;
    // The same measurement is made on a second thread; the lambda captures text and style by
    // reference, and join comes before comparing.
    std::thread worker([&] { there = TextRenderer::measure(text, s, 150); });
    worker.join();
    EXPECT_EQ(here.size, there.size);
    EXPECT_EQ(here.lineCount, there.lineCount);
}

// The program prepares its fonts on a thread of its own while it starts;
// text measured meanwhile (each test runs in a process of its own, so here
// the fonts are first set up) comes out as it does after.
TEST(TextRenderer, MeasuresTheSameWhileFontsArePreparedAside) {
    // Called before the first measurement, so measuring overlaps the font preparation; it is
    // called once more before the worker measures.
    FontSystem::prepareInBackground();
    const std::string text = "阅读位置在后台线程上计算的页数必须与显示的页数一致。";
    TextStyle s = style(18, LineBreakMode::CharacterWrap);
    TextMetrics first = TextRenderer::measure(text, s, 150);
    FontSystem::prepareInBackground();
    TextMetrics there;
    std::thread worker([&] { there = TextRenderer::measure(text, s, 150); });
    worker.join();
    EXPECT_EQ(first.size, there.size);
    EXPECT_EQ(first.lineCount, there.lineCount);
    // The text must wrap, so line breaking is compared too, not just a single width.
    EXPECT_GT(first.lineCount, 1);
}
