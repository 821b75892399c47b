// Long paragraphs that Pango's layout sets: mended a piece at a time, they
// get the lines the rounds of whole layouts give; set across many frames,
// the lines of one tall frame; each laid out a bounded number of times, and
// drawn from one kept layout with the pixels of a fresh one.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/EngineCaches.h"
#include "platform/text/EnginePaths.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/Layouter.h"
#include "platform/text/ParagraphLayoutCache.h"
#include "tests/platform/text/TextTestSupport.h"

namespace {

// `length` characters of `words` over and over, and `lead` before them.
std::string repeated(const std::u32string& lead, const std::vector<std::u32string>& words,
                     std::size_t length) {
    std::u32string text = lead;
    for (std::size_t i = 0; text.size() < length; ++i) text += words[i % words.size()];
    return texttest::utf8(text);
}

// Chinese prose whose closing marks keep falling at lines' starts, with a
// Tibetan letter no font has (so Pango's layout sets it).
std::string chinese(std::size_t length) {
    return repeated(
        U"\u0F40",
        {U"兰叶春葳蕤，", U"桂华秋皎洁。", U"欣欣此生意，", U"自尔为佳节。",
         U"谁知林栖者，闻风坐相悦。", U"「草木有本心」", U"何求美人折？", U"江湖多风波……"},
        length);
}

std::string arabic(std::size_t length) {
    return repeated(U"",
                    {U"كتاب ", U"الطريق ", U"في ", U"مدينة ", U"قديمة، ", U"(والبحر) ", U"بعيد ",
                     U"٢٠٢٤ ", U"السماء."},
                    length);
}

// Latin words with marks, no-break spaces and long words, narrow enough to
// split words and to end lines before marks.
std::string mixed(std::size_t length) {
    return repeated(U"\u0F40 ",
                    {U"e\u0301te\u0301 ", U"word\u00A0(x) ", U"lengthyunbrokenword ", U"「引」 ",
                     U"a\u200Db ", U"3.14， ", U"ok。 "},
                    length);
}

struct Case {
    const char* name;
    std::string text;
    double width;
};

std::vector<Case> cases() {
    return {{"chinese", chinese(6000), 618}, {"chinese narrow", chinese(3000), 130},
            {"arabic", arabic(6000), 618},   {"arabic narrow", arabic(2000), 90},
            {"mixed", mixed(4000), 300},     {"mixed very narrow", mixed(1500), 31}};
}

text::AttributedStringPtr paragraphOf(const std::string& text) {
    return texttest::convert("<html><body><p>" + text + "</p></body></html>");
}

std::string describe(const text::ParagraphLines& lines) {
    std::string out;
    for (const auto& line : lines.lines) {
        out += std::to_string(line.start) + "+" + std::to_string(line.length) + " w" +
               std::to_string(line.width) + " x" + std::to_string(line.x) + "\n";
    }
    out += "breaks";
    for (std::size_t at : lines.forcedBreaks) out += " " + std::to_string(at);
    return out;
}

// With ZT_SCREENSHOT_DIR set, the picture is saved there as `name`.png.
std::vector<unsigned char> drawn(const text::LayoutFrame& frame, const char* name = nullptr) {
    const int width = static_cast<int>(frame.frame().width());
    const int height = static_cast<int>(frame.frame().height());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    text::drawLayoutFrame(context, frame);
    cairo_destroy(context);
    cairo_surface_flush(surface);
    if (const char* folder = std::getenv("ZT_SCREENSHOT_DIR"); folder && name)
        cairo_surface_write_to_png(surface, (std::string(folder) + "/" + name + ".png").c_str());
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> pixels(
        data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) * height);
    cairo_surface_destroy(surface);
    return pixels;
}

}  // namespace

// Mending laid out a piece at a time gives the lines and breaks that every
// round laying out the whole paragraph gives.
TEST(PangoParagraph, PiecesMendAsWholeLayoutsDo) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto string = paragraphOf(c.text);
        ASSERT_TRUE(string);
        text::Layouter layouter(string);
        const text::ParagraphSpan& span = layouter.paragraphs().front();
        const graphics::Size box{c.width, 838};
        EXPECT_EQ(describe(text::layOutParagraphWithPango(*string, span, span.start, box)),
                  describe(text::layOutParagraphWithPangoWhole(*string, span, span.start, box)));
    }
}

// Set across many frames, a long paragraph shows the lines one tall frame
// holds, each frame beginning where the one before ended.
TEST(PangoParagraph, FramesShowTheLinesOfOneTallFrame) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const auto string = paragraphOf(c.text);
        const auto frames = texttest::paginate(string, {0, 0, c.width, 838});
        texttest::expectTiling(frames, *string, c.name);
        ASSERT_GE(frames.size(), 3u);
        const auto tall = texttest::paginate(string, {0, 0, c.width, 1e7});
        ASSERT_EQ(tall.size(), 1u);
        std::vector<text::LayoutLine> lines;
        for (const auto& frame : frames)
            lines.insert(lines.end(), frame->lines().begin(), frame->lines().end());
        const auto& all = tall.front()->lines();
        ASSERT_EQ(lines.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(lines[i].range.location, all[i].range.location) << i;
            EXPECT_EQ(lines[i].range.length, all[i].range.length) << i;
            EXPECT_EQ(lines[i].rect.x(), all[i].rect.x()) << i;
            EXPECT_EQ(lines[i].rect.width(), all[i].rect.width()) << i;
            EXPECT_EQ(lines[i].lineIndex, all[i].lineIndex) << i;
        }
    }
}

// Setting a paragraph into many frames lays it out a few times whatever
// the number of frames, and drawing them all lays it out once; a frame
// drawn from the kept layout has the pixels of one drawn from a fresh one.
TEST(PangoParagraph, LaidOutABoundedNumberOfTimes) {
    const auto string = paragraphOf(arabic(12000));
    text::clearEngineCaches();
    text::resetEnginePathCounts();
    const auto frames = texttest::paginate(string, {0, 0, 618, 838});
    ASSERT_GE(frames.size(), 6u);
    const auto made = [] { return text::enginePathCounts()[text::EnginePath::PangoLayoutsMade]; };
    const std::uint64_t setting = made();
    // With no line to mend: pieces doubling in length up to the paragraph's
    // end, and the whole layout.
    EXPECT_GE(setting, 2u);
    EXPECT_LE(setting, 8u);

    const std::size_t middle = frames.size() / 2;
    std::vector<std::vector<unsigned char>> pictures;
    for (const auto& frame : frames) pictures.push_back(drawn(*frame));
    EXPECT_EQ(made() - setting, 1u);
    for (const auto& frame : frames) drawn(*frame);
    EXPECT_EQ(made() - setting, 1u) << "drawn again from the kept layout";

    text::clearEngineCaches();
    EXPECT_TRUE(pictures[middle] == drawn(*frames[middle], "pango-paragraph-arabic"))
        << "frame " << middle;
    EXPECT_EQ(made() - setting, 2u);
}

// Each thread draws from layouts of its own: two threads drawing the frames
// of one paragraph at once, while the kept layouts are cleared, draw the
// pixels drawn alone.
TEST(PangoParagraph, DrawnOnTwoThreadsAtOnce) {
    const auto string = paragraphOf(chinese(6000));
    const auto frames = texttest::paginate(string, {0, 0, 618, 838});
    ASSERT_GE(frames.size(), 3u);
    std::vector<std::vector<unsigned char>> alone;
    for (std::size_t i = 0; i < frames.size(); ++i)
        alone.push_back(drawn(*frames[i], i == 1 ? "pango-paragraph-chinese" : nullptr));
    std::vector<std::vector<unsigned char>> first(frames.size()), second(frames.size());
    std::thread one([&] {
        for (std::size_t i = 0; i < frames.size(); ++i) first[i] = drawn(*frames[i]);
    });
    std::thread two([&] {
        for (std::size_t i = frames.size(); i-- > 0;) second[i] = drawn(*frames[i]);
    });
    text::ParagraphLayoutCache::clear();
    one.join();
    two.join();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(first[i] == alone[i]) << i;
        EXPECT_TRUE(second[i] == alone[i]) << i;
    }
}
