/*
 * Tests paging converted HTML into layout frames and drawing a frame with cairo. Most tests
 * convert one long sample chapter, paginate it with the texttest helpers and check the frames line
 * by line: that they tile the text, that lines stack inside the rectangle, that an oversized
 * picture is scaled, that link and icon runs sit on their lines, and that two threads get the same
 * pages. Other tests build single frames with LayoutFrame::make from a shared Layouter and a start
 * range to probe edge cases. The drawing test renders into an ARGB32 image surface and counts
 * pixels by colour.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/text/FrameDrawing.h"
#include "tests/platform/text/TextTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace text;
using texttest::convert;
using texttest::expectTiling;
using texttest::paginate;

namespace {

using texttest::kLandscape;
using texttest::kPortrait;

// A chapter with the things pages are made of: long Chinese paragraphs with
// closing punctuation, headings, a list, preformatted text, a link, an icon
// and a picture taller than a landscape page.
std::string sampleChapter() {
    std::string html = "<html><body><h1>第一章 开始</h1>";
    const char* sentence = "「这是一个测试句子，用来检查排版。」他说：“分页不能丢字，也不能重复！”";
    // Paragraph p repeats the sentence 1 + p % 7 times, so lengths cycle through one to seven
    // sentences; for example, p = 6 gets seven.
    for (int p = 0; p < 40; ++p) {
        html += "<p>";
        for (int i = 0; i < 1 + p % 7; ++i) html += sentence;
        // Only paragraph 5 gets the link, whose text is long enough to wrap, which the link-run
        // test relies on.
        if (p == 5)
            html +=
                "<a "
                "href='http://example.invalid/"
                "'>一个很长很长很长很长很长很长很长很长很长的链接文字</a>";
        // The 30×30 icon is the only attachment of height 30, which is how the run test finds it.
        if (p == 9) html += "<img src='icon.png' width='30' height='30'/>图标";
        // This closes paragraph 12 and puts the 550×900 picture in a paragraph of its own; height
        // 900 is what the scaling test looks for.
        if (p == 12) html += "</p><p><img src='big.png' width='550' height='900'/>";
        html += "</p>";
        if (p == 20)
            html += "<ul><li>一</li><li>二</li></ul><pre>int main() {\n    return 0;\n}</pre>";
    }
    return html + "</body></html>";
}

bool startsWithClosingMark(const AttributedString& string, const LayoutLine& line) {
    // Compares only the first character of the line, as a one-unit substring, against the closing
    // marks.
    std::string first = string.substring({line.range.location, 1});
    for (const char* mark : {"，", "。", "」", "、", "！", "：", "”", "）", "》"}) {
        if (first == mark) return true;
    }
    return false;
}

// Pixel counts from inkOf for one area.
struct Ink {
    long dark = 0;
    long red = 0;
};

Ink inkOf(cairo_surface_t* surface, const graphics::Rect& area) {
    // Flushing makes any pending drawing visible in the raw data before it is read.
    cairo_surface_flush(surface);
    Ink ink;
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface),
        height = cairo_image_surface_get_height(surface);
    // Both loops clip the area to the surface bounds, so an area partly outside the image counts
    // only its inside pixels.
    for (int y = std::max(0, int(area.y())); y < std::min(height, int(area.y() + area.height()));
         ++y) {
        for (int x = std::max(0, int(area.x())); x < std::min(width, int(area.x() + area.width()));
             ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // B G R A
            // Dark means all three channels below 128; red means red above 200 with green and blue
            // below 60.
            if (px[0] < 128 && px[1] < 128 && px[2] < 128) ++ink.dark;
            if (px[2] > 200 && px[1] < 60 && px[0] < 60) ++ink.red;
        }
    }
    return ink;
}

// Declines every text block background and counts how often it was asked, so the test can see both
// the skipped fill and the number of calls.
class NoBackgrounds : public FrameDrawingDelegate {
  public:
    bool shouldDrawBackground(const TextBlock&, const graphics::Rect&, cairo_t*,
                              const LayoutFrame&) override {
        ++asked;
        return false;
    }
    int asked = 0;
};

}  // namespace

// The 60×25 rectangle forces very short lines, where a closing mark is most likely to land at a
// line start.
TEST(LayoutFrame, FramesTileTheTextInEveryRectangle) {
    auto string = convert(sampleChapter());
    for (const graphics::Rect& rect :
         {kPortrait, kLandscape, graphics::Rect(10, 20, 200, 120), graphics::Rect(0, 0, 60, 25)}) {
        auto frames = paginate(string, rect);
        expectTiling(frames, *string, graphics::toString(rect));
        for (const auto& frame : frames) {
            for (const LayoutLine& line : frame->lines()) {
                EXPECT_FALSE(startsWithClosingMark(*string, line))
                    << graphics::toString(rect) << " line at " << line.range.location;
            }
        }
    }
}

TEST(LayoutFrame, LinesFitTheRectangleExceptASingleOversizedLine) {
    auto string = convert(sampleChapter());
    for (const auto& frame : paginate(string, kLandscape)) {
        const auto& lines = frame->lines();
        ASSERT_FALSE(lines.empty());
        // The bottom bound is checked only when a frame has several lines, because a lone line may
        // overflow.
        if (lines.size() > 1) {
            EXPECT_LE(lines.back().rect.maxY(), kLandscape.maxY() + 1e-6);
        }
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Each line must start at or below the previous line's bottom; the 1e-6 slack absorbs
            // floating-point error.
            EXPECT_GE(lines[i].rect.y(), lines[i - 1].rect.maxY() - 1e-6);
        }
    }
    // A rectangle lower than any line still takes one line per frame.
    auto tiny = paginate(convert("<p>一二三四五六七八九十</p><p>甲乙丙丁</p>"),
                         graphics::Rect(0, 0, 100, 5));
    // Height 5 is below any line, so each frame holds exactly one line and the two paragraphs need
    // at least three frames.
    ASSERT_GE(tiny.size(), 3u);
    for (const auto& frame : tiny) EXPECT_EQ(frame->lines().size(), 1u);
}

TEST(LayoutFrame, AnAttachmentTallerThanTheFrameIsScaledToFit) {
    auto string = convert(sampleChapter());
    int pictures = 0;
    for (const auto& frame : paginate(string, kLandscape)) {
        for (const AttachmentRun& run : frame->attachmentRuns()) {
            // Height 900 singles out the big picture; its run must fit the frame's height and
            // right edge and keep the 550:900 aspect ratio.
            if (run.attachment->displaySize.height != 900) continue;
            ++pictures;
            EXPECT_LE(run.rect.height(), kLandscape.height());
            EXPECT_LE(run.rect.maxX(), kLandscape.maxX() + 1e-6);
            EXPECT_GE(run.rect.y(), kLandscape.y() - 1e-6);
            EXPECT_NEAR(run.rect.width() / run.rect.height(), 550.0 / 900.0, 1e-6);
        }
    }
    EXPECT_EQ(pictures, 1);
}

TEST(LayoutFrame, StartAtOrPastTheEndGivesNoFrame) {
    auto string = convert("<p>一二三</p>");
    auto layouter = std::make_shared<Layouter>(string);
    // A start at or past the string's length yields no frame, while a start on the last unit
    // yields a one-unit frame.
    EXPECT_EQ(LayoutFrame::make(kPortrait, layouter, {string->length(), 0}), nullptr);
    EXPECT_EQ(LayoutFrame::make(kPortrait, layouter, {string->length() + 5, 0}), nullptr);
    auto last = LayoutFrame::make(kPortrait, layouter, {string->length() - 1, 0});
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->visibleRange(), (TextRange{string->length() - 1, 1}));
    EXPECT_EQ(
        LayoutFrame::make(kPortrait, std::make_shared<Layouter>(convert("<body></body>")), {0, 0}),
        nullptr);
}

TEST(LayoutFrame, RecordedRangeIsTheLastBuiltRange) {
    auto string = convert(sampleChapter());
    auto frame = LayoutFrame::make(kPortrait, std::make_shared<Layouter>(string), {0, 0});
    // Before visibleRange is asked for, the recorded range is still {0, 0}; afterwards it equals
    // the visible range.
    EXPECT_EQ(frame->recordedRange(), (TextRange{0, 0}));
    TextRange visible = frame->visibleRange();
    EXPECT_GT(visible.length, 0u);
    // The chapter spans several portrait pages, so the first frame shows only part of it.
    EXPECT_LT(visible.length, string->length());
    EXPECT_EQ(frame->recordedRange(), visible);
    EXPECT_EQ(frame->attributedString(), string);
}

TEST(LayoutFrame, AFrameMayStartInsideALineAndAtALengthLimit) {
    auto string = convert(sampleChapter());
    auto layouter = std::make_shared<Layouter>(string);
    auto first = LayoutFrame::make(kPortrait, layouter, {0, 0});
    // Starts three units into the third line of the first page.
    std::size_t middle = first->lines()[2].range.location + 3;
    auto frame = LayoutFrame::make(kPortrait, layouter, {middle, 0});
    EXPECT_EQ(frame->visibleRange().location, middle);
    EXPECT_GT(frame->visibleRange().length, 0u);
    // The second range field limits the length: the frame ends sooner than the unlimited one but
    // still covers at least 10 units.
    auto limited = LayoutFrame::make(kPortrait, layouter, {0, 10});
    EXPECT_LT(limited->visibleRange().length, first->visibleRange().length);
    EXPECT_GE(limited->visibleRange().length, 10u);
}

TEST(LayoutFrame, LinkRunsAndAttachmentRunsHaveFramesOnTheirLines) {
    auto string = convert(sampleChapter());
    std::vector<LinkRun> links;
    std::vector<AttachmentRun> icons;
    for (const auto& frame : paginate(string, kLandscape)) {
        for (auto& run : frame->linkRuns()) links.push_back(run);
        for (auto& run : frame->attachmentRuns()) {
            if (run.attachment->displaySize.height == 30) icons.push_back(run);
        }
    }
    // The long link wraps onto a second line: two runs of one link.
    ASSERT_EQ(links.size(), 2u);
    // Both runs belong to one link, with contiguous ranges and the second on a lower line.
    EXPECT_EQ(links[0].link.identifier, links[1].link.identifier);
    EXPECT_EQ(links[0].link.address, "http://example.invalid/");
    EXPECT_EQ(links[0].range.end(), links[1].range.location);
    EXPECT_LT(links[0].rect.y(), links[1].rect.y());
    EXPECT_EQ(links[0].string->plainText() + links[1].string->plainText(),
              "一个很长很长很长很长很长很长很长很长很长的链接文字");
    for (const auto& link : links) {
        // Each run's width is expected to be within 1 of 20 per unit of its range.
        EXPECT_NEAR(link.rect.width(), 20.0 * link.range.length, 1.0);
        EXPECT_LE(link.rect.maxX(), kLandscape.maxX() + 1e-6);
    }
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].rect.size, (graphics::Size{30, 30}));
}

TEST(LayoutFrame, SamePagesOnTwoThreadsAtOnce) {
    auto string = convert(sampleChapter());
    auto ranges = [&](const graphics::Rect& rect) {
        std::vector<TextRange> out;
        for (const auto& frame : paginate(string, rect)) out.push_back(frame->visibleRange());
        return out;
    };
    std::vector<TextRange> a, b;
    // Both threads paginate the same shared string at once, each writing its own vector, and must
    // match a third run on this thread.
    std::thread one([&] { a = ranges(kLandscape); });
    std::thread two([&] { b = ranges(kLandscape); });
    one.join();
    two.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, ranges(kLandscape));
}

TEST(FrameDrawing, DrawsTextAndTextBlockBackgrounds) {
    auto string =
        convert("<div style='background-color: #ff0000'><p>红底黑字</p></div><p>白底</p>");
    auto frame = LayoutFrame::make(graphics::Rect(0, 0, 300, 200),
                                   std::make_shared<Layouter>(string), {0, 0});
    // Only the red div makes a text block run, and its rect matches the first line vertically.
    ASSERT_EQ(frame->textBlockRuns().size(), 1u);
    graphics::Rect block = frame->textBlockRuns()[0].rect;
    EXPECT_EQ(block.y(), frame->lines()[0].rect.y());
    EXPECT_EQ(block.height(), frame->lines()[0].rect.height());

    auto draw = [&](FrameDrawingDelegate* delegate) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 200);
        cairo_t* cr = cairo_create(surface);
        // A white base means unpainted pixels count as neither dark nor red.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        drawLayoutFrame(cr, *frame, delegate);
        cairo_destroy(cr);
        Ink ink = inkOf(surface, frame->lines()[1].rect);
        Ink blockInk = inkOf(surface, block);
        cairo_surface_destroy(surface);
        return std::make_pair(blockInk, ink);
    };
    auto [blockInk, secondLine] = draw(nullptr);
    // Without a delegate, over half the block is red, with dark text on it, and the second line
    // has dark text too.
    EXPECT_GT(blockInk.red, block.width() * block.height() / 2);
    EXPECT_GT(blockInk.dark, 50);
    EXPECT_GT(secondLine.dark, 50);
    NoBackgrounds delegate;
    EXPECT_EQ(draw(&delegate).first.red, 0);
    // With the delegate, no red is drawn, and the single block asks exactly once.
    EXPECT_EQ(delegate.asked, 1);
}
