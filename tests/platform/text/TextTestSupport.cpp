#include "tests/platform/text/TextTestSupport.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/foundation/Utf16.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/ShapedParagraph.h"

namespace texttest {

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        char bytes[6];
        out.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
    }
    return out;
}

text::HtmlConversionOptions readerOptions(double scale, const std::string& folder) {
    text::HtmlConversionOptions options;
    options.textScale = scale;
    options.maxImageSize = {550, 900};
    options.defaultFontFamily = "Microsoft YaHei";
    options.linkColorName = "purple";
    options.attachmentFolder = folder;
    options.documentFolder = folder;
    options.elementFlushCallback = text::promoteTallInlineAttachment;
    return options;
}

text::AttributedStringPtr convert(const std::string& html,
                                  const text::HtmlConversionOptions& options) {
    return text::attributedStringFromHtml(html, options);
}

text::AttributedStringPtr convert(const std::string& html, double scale) {
    return convert(html, readerOptions(scale));
}

text::AttributedStringPtr convertChapter(const epubfolder::Book& book, const std::string& chapter,
                                         double scale) {
    auto options = readerOptions(scale, book.packageFolder);
    options.documentFolder =
        std::filesystem::path(book.packageFolder + "/" + chapter).parent_path().string();
    if (!book.styleSheet.empty())
        options.styleSheetPath = book.packageFolder + "/" + book.styleSheet;
    auto bytes = epubfolder::readBytes(book.packageFolder + "/" + chapter);
    if (!bytes) return nullptr;
    return convert(*bytes, options);
}

void writePng(const std::string& path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

std::vector<text::LayoutFramePtr> paginate(const text::AttributedStringPtr& string,
                                           const graphics::Rect& rect) {
    std::vector<text::LayoutFramePtr> frames;
    auto layouter = std::make_shared<text::Layouter>(string);
    std::size_t offset = 0;
    while (offset < string->length()) {
        auto frame = text::LayoutFrame::make(rect, layouter, {offset, 0});
        if (!frame) break;
        std::size_t length = frame->visibleRange().length;
        frames.push_back(frame);
        if (length == 0) break;  // reported by expectTiling
        offset += length;
    }
    return frames;
}

void expectTiling(const std::vector<text::LayoutFramePtr>& frames,
                  const text::AttributedString& string, const std::string& where) {
    std::size_t expected = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        text::TextRange range = frames[i]->visibleRange();
        ASSERT_EQ(range.location, expected) << where << ", frame " << i;
        ASSERT_GT(range.length, 0u) << where << ", frame " << i;
        EXPECT_EQ(frames[i]->recordedRange(), range) << where << ", frame " << i;
        expected = range.end();
    }
    EXPECT_EQ(expected, string.length()) << where;
}

const text::TextAttributes* attributesOf(const text::AttributedString& string,
                                         const std::string& needle) {
    auto byte = string.string().find(needle);
    if (byte == std::string::npos) return nullptr;
    return string.attributesAt(string.utf16Offset(byte));
}

const text::ParagraphStyle* paragraphOf(const text::AttributedString& string,
                                        const std::string& needle) {
    const text::TextAttributes* attributes = attributesOf(string, needle);
    return attributes ? attributes->paragraphStyle.get() : nullptr;
}

namespace {

// A paragraph's lines drawn one under another on white, by `drawLine`.
struct Drawing {
    int width = 0, height = 0, stride = 0;
    std::vector<unsigned char> pixels;

    template <class DrawLine>
    Drawing(const text::ParagraphLines& lines, graphics::Size box, DrawLine drawLine) {
        // A paragraph as long as a chapter is compared on its first lines.
        const std::size_t count = std::min<std::size_t>(lines.lines.size(), 300);
        width = static_cast<int>(box.width) + 40;
        double total = 20;
        for (std::size_t i = 0; i < count; ++i) total += lines.lines[i].height();
        height = static_cast<int>(total) + 1;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        double top = 10;
        for (std::size_t i = 0; i < count; ++i) {
            const text::LineMetrics& line = lines.lines[i];
            drawLine(cr, i, 20 + line.x, top + line.ascent);
            top += line.height();
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        pixels.assign(data, data + static_cast<std::size_t>(stride) * height);
        cairo_surface_destroy(surface);
    }

    // The rows that differ from another drawing's. With `shifts`, a row
    // whose glyphs only stand apart by less than a pixel counts as the same:
    // each of its pixels lies between the other drawing's pixels beside it.
    std::vector<int> differingRows(const Drawing& other, bool shifts) const {
        std::vector<int> rows;
        for (int y = 0; y < height; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * stride;
            if (std::memcmp(&pixels[row], &other.pixels[row], std::size_t(width) * 4) == 0)
                continue;
            if (shifts && withinAShift(row, other) && other.withinAShift(row, *this)) continue;
            rows.push_back(y);
        }
        return rows;
    }

  private:
    bool withinAShift(std::size_t row, const Drawing& other) const {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                auto at = [&](const Drawing& d, int column) {
                    column = std::clamp(column, 0, width - 1);
                    return d.pixels[row + std::size_t(column) * 4 + channel];
                };
                const int value = at(*this, x);
                const int a = at(other, x - 1), b = at(other, x), c = at(other, x + 1);
                if (value < std::min({a, b, c}) || value > std::max({a, b, c})) return false;
            }
        }
        return true;
    }
};

}  // namespace

std::string drawingDifference(const text::AttributedString& string, const text::ParagraphSpan& span,
                              graphics::Size box, std::size_t* ownLines) {
    text::ParagraphLines lines = text::layOutParagraph(string, span, span.start, box);
    if (lines.lines.empty()) return "";
    text::ShapedParagraph shaped(string, span, span.start, box, lines.forcedBreaks);
    text::ParagraphLayout pango(string, span, span.start, box, true, lines.forcedBreaks);
    auto drawPangoLine = [&pango](cairo_t* cr, std::size_t i, double x, double baseline) {
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(pango.layout(), int(i)));
    };
    Drawing ours(lines, box, [&](cairo_t* cr, std::size_t i, double x, double baseline) {
        if (!shaped.drawLine(cr, i, x, baseline)) {
            drawPangoLine(cr, i, x, baseline);
        } else if (ownLines) {
            ++*ownLines;
        }
    });
    Drawing theirs(lines, box, drawPangoLine);
    // Cairo 1.18 renders a glyph at one of a few sub-pixel offsets, the
    // nearest to where it is put. Pango's positions are whole 1/1024ths of
    // a point and the engine's are not rounded, so a glyph near the middle
    // of two offsets can land on either (in the English book's history,
    // the "n" of "Ian" ending the first line: a column of its stem differs
    // by half its ink). Earlier releases render glyphs where they are put,
    // and there the drawings must be the same; with 1.18, the same glyphs
    // less than a pixel apart.
    const bool shifts = cairo_version() >= CAIRO_VERSION_ENCODE(1, 17, 6);
    std::vector<int> rows = ours.differingRows(theirs, shifts);
    if (rows.empty()) return "";
    return std::to_string(rows.size()) + " rows of " + std::to_string(ours.height) +
           " differ, the first " + std::to_string(rows.front()) + ", in \"" +
           string.substring({span.start, std::min<std::size_t>(span.length, 60)}) + "\"";
}

}  // namespace texttest
