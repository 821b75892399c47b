/*
 * Loads one Chinese EPUB from the test corpus once per suite, converts each chapter to an
 * attributed string at every text scale, and checks the pages it paginates into. The checks are
 * that frames tile each chapter with no line opening on a closing punctuation mark, that
 * pagination on three threads at once gives the same pages, that drawing lays out the same lines
 * again, and that a drawn page carries ideograph ink. SetUpTestSuite fills book_ before any test
 * reads it; a missing corpus file or failed unzip leaves book_ empty, and each fixture test
 * asserts on that. The last test repeats the tiling check for two other corpus books without the
 * fixture.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "platform/graphics/FontSystem.h"
#include "platform/text/FrameDrawing.h"
#include "platform/text/FrameLayouts.h"
#include "tests/platform/text/EpubFolder.h"
#include "tests/platform/text/TextTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace text;

namespace {

constexpr const char* kBook = "debmake-doc.zh-cn.epub";
using texttest::kLandscape;
using texttest::kPortrait;
using texttest::kScales;

class DebmakeBook : public ::testing::Test {
  protected:
    // Unzips the book into a temporary folder that folder_ keeps for the whole suite, because the
    // paths in book_ point into it.
    static void SetUpTestSuite() {
        auto epub = testsupport::corpusFile(kBook);
        if (!epub) return;
        folder_ = std::make_unique<testsupport::TempDir>();
        if (epubfolder::unzip(epub->string(), folder_->str()))
            book_ = epubfolder::readBook(folder_->str());
    }
    // Releases the book first and then the folder it was read from.
    static void TearDownTestSuite() {
        book_.reset();
        folder_.reset();
    }

    // Every chapter as the reader converts it, in spine order.
    static std::vector<AttributedStringPtr> chapters(double scale) {
        std::vector<AttributedStringPtr> out;
        for (const auto& chapter : book_->chapters) {
            // Options are rebuilt for each chapter, so one chapter's documentFolder never carries
            // over to the next.
            auto options = texttest::readerOptions(scale, book_->packageFolder);
            // Relative references inside a chapter resolve against the chapter's own directory,
            // e.g. pkg/text/ch1.xhtml gives pkg/text.
            options.documentFolder =
                std::filesystem::path(book_->packageFolder + "/" + chapter).parent_path().string();
            options.styleSheetPath = book_->packageFolder + "/" + book_->styleSheet;
            auto bytes = epubfolder::readBytes(book_->packageFolder + "/" + chapter);
            // A chapter whose bytes can't be read stays as nullptr, so indices still match
            // book_->chapters, which the tiling test uses to name the failing chapter.
            out.push_back(bytes ? attributedStringFromHtml(*bytes, options) : nullptr);
        }
        return out;
    }

    static std::unique_ptr<testsupport::TempDir> folder_;
    static std::optional<epubfolder::Book> book_;
};

std::unique_ptr<testsupport::TempDir> DebmakeBook::folder_;
std::optional<epubfolder::Book> DebmakeBook::book_;

// Takes the single character at offset as UTF-8 and compares it with full-width closing
// punctuation that line breaking must not put at the head of a line.
bool startsWithClosingMark(const AttributedString& string, std::size_t offset) {
    std::string first = string.substring({offset, 1});
    for (const char* mark : {"，", "。", "」", "、", "；", "：", "！", "？", "）", "》", "”"}) {
        if (first == mark) return true;
    }
    return false;
}

// Counts only the CJK Unified Ideographs block, U+4E00 to U+9FFF; extension blocks are left out.
bool isIdeograph(char32_t c) {
    return c >= 0x4E00 && c <= 0x9FFF;
}

}  // namespace

TEST_F(DebmakeBook, EveryChapterTilesAtEveryLevelInBothOrientations) {
    ZT_REQUIRE_CORPUS(epub, kBook);
    ASSERT_TRUE(book_);
    ASSERT_GE(book_->chapters.size(), 12u);
    for (double scale : kScales) {
        auto strings = chapters(scale);
        for (std::size_t c = 0; c < strings.size(); ++c) {
            ASSERT_TRUE(strings[c]) << book_->chapters[c];
            for (const graphics::Rect& rect : {kPortrait, kLandscape}) {
                std::string where = book_->chapters[c] + " at " + std::to_string(scale) + " in " +
                                    graphics::toString(rect);
                // Each chapter is paginated afresh for every scale and orientation; after the
                // tiling check, every line's first character is tested against the closing marks.
                auto frames = texttest::paginate(strings[c], rect);
                texttest::expectTiling(frames, *strings[c], where);
                for (const auto& frame : frames) {
                    for (const auto& line : frame->lines()) {
                        ASSERT_FALSE(startsWithClosingMark(*strings[c], line.range.location))
                            << where << ": line at " << line.range.location;
                    }
                }
            }
        }
    }
}

TEST_F(DebmakeBook, SamePagesOnTwoThreadsAtOnce) {
    ZT_REQUIRE_CORPUS(epub, kBook);
    ASSERT_TRUE(book_);
    // Each call paginates every chapter at scale 1 and records the frames' visible ranges in
    // order, so two equal vectors mean identical page breaks.
    auto pages = [](double scale, const graphics::Rect& rect) {
        std::vector<TextRange> out;
        for (const auto& string : chapters(scale)) {
            for (const auto& frame : texttest::paginate(string, rect))
                out.push_back(frame->visibleRange());
        }
        return out;
    };
    std::vector<TextRange> portrait, landscape, portraitAgain;
    // The three threads run at once, two of them on the same portrait size, so layout state that
    // leaks between threads would show up as differing ranges.
    std::thread one([&] { portrait = pages(1.0, kPortrait); });
    std::thread two([&] { landscape = pages(1.0, kLandscape); });
    std::thread three([&] { portraitAgain = pages(1.0, kPortrait); });
    one.join();
    two.join();
    three.join();
    // More than 100 portrait pages shows the book was really paginated, so the equality checks are
    // not comparing empty vectors.
    EXPECT_GT(portrait.size(), 100u);
    EXPECT_EQ(portrait, portraitAgain);
    // Landscape is compared with a single-threaded run made after every thread has joined.
    EXPECT_EQ(landscape, pages(1.0, kLandscape));
}

// Drawing lays paragraphs out again with colours and underlines added; the
// lines must be the ones pagination measured, or a page would show other text.
TEST_F(DebmakeBook, DrawingLaysOutTheLinesPaginationMeasured) {
    ZT_REQUIRE_CORPUS(epub, kBook);
    ASSERT_TRUE(book_);
    for (const auto& string : chapters(1.0)) {
        for (const graphics::Rect& rect : {kPortrait, kLandscape}) {
            for (const auto& frame : texttest::paginate(string, rect)) {
                FrameLayouts drawing(*frame, true);
                for (const auto& line : frame->lines()) {
                    if (line.table) continue;  // a grid row is drawn cell by cell
                    PangoLayoutLine* drawn = drawing.pangoLine(line);
                    ASSERT_NE(drawn, nullptr);
                    // The redrawn Pango line must start at the byte index that characterIndex
                    // gives for the measured line's first character; a different index means
                    // drawing broke the paragraph somewhere else.
                    ASSERT_EQ(drawn->start_index, drawing.characterIndex(line, line.range.location))
                        << "line at " << line.range.location;
                }
            }
        }
    }
}

TEST_F(DebmakeBook, APageDrawnToPngShowsChineseGlyphs) {
    ZT_REQUIRE_CORPUS(epub, kBook);
    ASSERT_TRUE(book_);
    auto strings = chapters(1.0);
    // The first page of the preface-like chapter with the most Chinese text.
    auto string = strings[4];
    // .at(0) throws when pagination yields no frame, which fails the test instead of reading past
    // the end.
    auto frame = texttest::paginate(string, kPortrait).at(0);

    // Every character of the page has a glyph in the fonts the aliases name.
    {
        // The layout and font description are freed inside this block while the lease still holds
        // the context they were made from.
        graphics::FontSystem::ContextLease lease;
        PangoLayout* layout = pango_layout_new(lease.context());
        PangoFontDescription* font = pango_font_description_from_string("Microsoft YaHei 20px");
        pango_layout_set_font_description(layout, font);
        std::string shown = string->substring(frame->visibleRange());
        pango_layout_set_text(layout, shown.c_str(), -1);
        // Zero unknown glyphs means every character on the page found a font that can render it.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
        pango_font_description_free(font);
        g_object_unref(layout);
    }

    // White-filled ARGB32 surface; the pixel loops below clamp to these same bounds, so any part
    // of a line rect outside them is ignored.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 618, 838);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    drawLayoutFrame(cr, *frame);
    cairo_destroy(cr);
    testsupport::TempDir out;
    std::string png = (out.path() / "page.png").string();
    // The page goes to a real PNG file and is read back, so the check covers encoding as well as
    // drawing.
    ASSERT_EQ(cairo_surface_write_to_png(surface, png.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    // Read the picture back and look for ink where each line of Chinese
    // text stands: an ideograph at 20 pt leaves far more ink than a missing
    // glyph's empty frame would in the same box.
    cairo_surface_t* page = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    // Rows can be padded past width × 4 bytes, so rows are addressed by stride.
    int stride = cairo_image_surface_get_stride(page);
    const unsigned char* data = cairo_image_surface_get_data(page);
    int chineseLines = 0;
    for (const auto& line : frame->lines()) {
        std::u32string chars;
        std::string text = string->substring(line.range);
        int ideographs = 0;
        for (std::size_t i = 0; i < text.size();) {
            unsigned char c = text[i];
            // Decodes UTF-8 by hand: the lead byte gives the length, e.g. 中 is E4 B8 AD, so n is
            // 3, the mask 0xFF >> 4 keeps 0x4, and the two continuation bytes give (0x4 << 6 |
            // 0x38) << 6 | 0x2D = 0x4E2D.
            int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
            // The i + k bound stops a sequence cut off at the end of the substring from reading
            // past it.
            for (int k = 1; k < n && i + k < text.size(); ++k)
                cp = (cp << 6) | (text[i + k] & 0x3F);
            if (isIdeograph(cp)) ++ideographs;
            i += n;
        }
        // Lines with fewer than five ideographs are skipped, so Latin lines and short Chinese
        // fragments neither count toward chineseLines nor face the ink check.
        if (ideographs < 5) continue;
        ++chineseLines;
        long dark = 0;
        for (int y = int(line.rect.y()); y < int(line.rect.maxY()) && y < 838; ++y) {
            for (int x = int(line.rect.x()); x < int(line.rect.maxX()) && x < 618; ++x) {
                const unsigned char* px = data + y * stride + x * 4;
                // A pixel counts as ink when its three colour bytes sum below 384, darker than
                // mid-grey on average; the channel order does not affect the sum.
                if (px[0] + px[1] + px[2] < 3 * 128) ++dark;
            }
        }
        // At least 8% of each ideograph's 20 × 20 box is inked on average.
        EXPECT_GT(dark, ideographs * 400 * 8 / 100) << "line at " << line.range.location;
    }
    cairo_surface_destroy(page);
    // At least three qualifying lines must be found, so a page with no Chinese can't pass by
    // skipping every line.
    EXPECT_GE(chineseLines, 3);
}

// The other corpus books, Japanese and English, with their tables of
// contents, lists and code: pages tile every chapter at every level.
TEST(CorpusBooks, EveryChapterTilesAtEveryLevelInBothOrientations) {
    // Each book is unzipped into its own TempDir for one loop pass; unlike the fixture, a failed
    // unzip, read or conversion is a hard assertion here.
    for (const char* name : {"project-history.ja.epub", "project-history.en.epub"}) {
        ZT_REQUIRE_CORPUS(epub, name);
        testsupport::TempDir folder;
        ASSERT_TRUE(epubfolder::unzip(epub.string(), folder.str())) << name;
        auto book = epubfolder::readBook(folder.str());
        ASSERT_TRUE(book) << name;
        for (double scale : kScales) {
            for (const auto& chapter : book->chapters) {
                auto options = texttest::readerOptions(scale, book->packageFolder);
                // Unlike the fixture, documentFolder keeps whatever readerOptions sets.
                options.styleSheetPath = book->packageFolder + "/" + book->styleSheet;
                auto bytes = epubfolder::readBytes(book->packageFolder + "/" + chapter);
                ASSERT_TRUE(bytes) << chapter;
                auto string = attributedStringFromHtml(*bytes, options);
                ASSERT_TRUE(string) << chapter;
                for (const graphics::Rect& rect : {kPortrait, kLandscape}) {
                    texttest::expectTiling(
                        texttest::paginate(string, rect), *string,
                        std::string(name) + " " + chapter + " at " + std::to_string(scale));
                }
            }
        }
    }
}
