// Small chapters that show how real books must be typeset, each through
// conversion, pagination and the Pango layouts drawing uses: the book's
// language, headings and blocks kept together across page breaks, tables that
// keep their grid, even line spacing, justified text and hanging list items.

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "platform/foundation/Utf16.h"
#include "platform/text/FrameLayouts.h"
#include "platform/text/TextTable.h"
#include "tests/platform/text/TextTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace text;

namespace {

// A chapter as the reader gets it: converted and cut into pages.
struct Chapter {
    // The converted chapter, which a test fills before paginating it; every offset the members
    // take or return counts UTF-16 units of this string, as the lines' ranges do.
    AttributedStringPtr string;
    // The pages from texttest::paginate, in order; lineAt and linesOfParagraphAt walk them front
    // to back, so the earliest frame that shows an offset wins.
    std::vector<LayoutFramePtr> frames;
    // The page rectangle the frames were cut from; the justification and table checks use its
    // width as the right edge a line may reach.
    graphics::Rect rect;

    // The offset of the first occurrence of a text.
    std::size_t offsetOf(const std::string& needle) const {
        // The search runs over the UTF-8 bytes and the byte offset is then turned into UTF-16
        // units: in a string that begins "繁體中文的標點，", the comma is byte 21 but offset 7, as each of
        // the seven ideographs before it takes three bytes and one unit.
        auto byte = string->string().find(needle);
        EXPECT_NE(byte, std::string::npos) << needle;
        // A missing needle fails the check, naming the needle, yet still yields offset 0, so the
        // test goes on against the first character instead of reading past the string.
        return byte == std::string::npos ? 0 : string->utf16Offset(byte);
    }
    // The frame and line that show an offset.
    std::pair<const LayoutFrame*, const LayoutLine*> lineAt(std::size_t offset) const {
        for (const auto& frame : frames) {
            for (const auto& line : frame->lines()) {
                // Ranges are half-open: an offset equal to a line's end belongs to the next line,
                // which may be on the next page.
                if (line.range.location <= offset && offset < line.range.end())
                    return {frame.get(), &line};
            }
        }
        // Both null when no line holds the offset, as when pagination stopped early; callers test
        // the frame before using the line.
        return {nullptr, nullptr};
    }
    // Lines are chosen by the paragraph span they belong to, not by their own range, so a
    // paragraph broken across pages gives its lines from every frame, in reading order.
    std::vector<const LayoutLine*> linesOfParagraphAt(std::size_t offset) const {
        std::vector<const LayoutLine*> out;
        for (const auto& frame : frames) {
            for (const auto& line : frame->lines()) {
                if (line.paragraph.start <= offset && offset < line.paragraph.end())
                    out.push_back(&line);
            }
        }
        return out;
    }
    // Where the character at an offset is drawn, from the frame's left edge.
    double xOf(std::size_t offset) const {
        auto [frame, line] = lineAt(offset);
        // -1 marks an offset no line shows.
        if (!frame) return -1;
        // The layouts are built afresh for the whole frame on every call, so comparing two offsets
        // builds them twice.
        FrameLayouts layouts(*frame, false);
        PangoRectangle position;
        pango_layout_index_to_pos(layouts.layoutFor(*line).layout(),
                                  layouts.characterIndex(*line, offset), &position);
        // pango_layout_index_to_pos answers in Pango units, PANGO_SCALE (1024) to a point,
        // relative to the layout; adding the layout's originX places it from the frame's left
        // edge.
        return layouts.layoutFor(*line).originX() + position.x / double(PANGO_SCALE);
    }
    // The family of the face the character at an offset is drawn with.
    std::string faceOf(std::size_t offset) const {
        auto [frame, line] = lineAt(offset);
        if (!frame) return "";
        FrameLayouts layouts(*frame, false);
        PangoLayoutLine* pangoLine = layouts.pangoLine(*line);
        int index = layouts.characterIndex(*line, offset);
        // Each run's item holds a byte offset and length within the layout's text; the run whose
        // bytes hold the character's index carries the font that draws it.
        for (GSList* run = pangoLine ? pangoLine->runs : nullptr; run; run = run->next) {
            auto* item = static_cast<PangoGlyphItem*>(run->data)->item;
            if (index < item->offset || index >= item->offset + item->length) continue;
            PangoFontDescription* font = pango_font_describe(item->analysis.font);
            // The family is copied into a std::string before the description it points into is
            // freed.
            std::string family = pango_font_description_get_family(font);
            pango_font_description_free(font);
            return family;
        }
        // Empty when no run holds the index or the line has no Pango line.
        return "";
    }
};

struct Case {
    // The case's name, given to SCOPED_TRACE and to expectTiling as where failures happened.
    const char* fault;
    // Variants of one chapter (the same matter at different places on a page).
    std::vector<std::string> chapters;
    // Called once per variant with the paginated chapter and the HTML it came from.
    std::function<void(const Chapter&, const std::string& chapter)> expect;
    // Empty leaves the conversion options naming no book language.
    std::string bookLanguage = "";
    // Written to book.css and handed to the conversion only when not empty.
    std::string styleSheet = "";
    graphics::Rect rect = graphics::Rect(0, 0, 421, 596);
};

// A count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Chapters that put `matter` after 0 to `most` short paragraphs, so that it
// meets the end of a page at every line.
std::vector<std::string> slidingDown(const std::string& matter, int most) {
    std::vector<std::string> out;
    // The bound is inclusive, so a `most` of 16 gives 17 chapters, the first with no paragraph
    // before the matter.
    for (int k = 0; k <= most; ++k)
        out.push_back("<html><body>" + repeated("<p>前文一行。</p>", k) + matter +
                      "</body></html>");
    return out;
}

const LayoutLine& lastLineOf(const LayoutFrame& frame) {
    // The frame must have at least one line; back() on an empty list is undefined.
    return frame.lines().back();
}

// One paragraph each in Traditional Chinese, Simplified Chinese, Japanese and Korean, each with
// punctuation, so the face chosen for it shows which language was in effect.
constexpr const char* kTraditional = "<p>繁體中文的標點，應該置中。對嗎？</p>";
constexpr const char* kSimplified = "<p>简体中文的标点，位于左下。对吗？</p>";
constexpr const char* kJapanese = "<p>日本語の句読点は、右下にあります。どうですか。</p>";
constexpr const char* kKorean = "<p>한국어 문장입니다, 그렇지요.</p>";

void expectFace(const Chapter& c, const std::string& needle, const std::string& face) {
    // Only the first occurrence is checked, so a needle must be picked that occurs first in the
    // paragraph meant.
    EXPECT_EQ(c.faceOf(c.offsetOf(needle)), face) << needle;
}

bool holdsIdeographs(const std::string& text) {
    // Walks the UTF-8 one character at a time; only the CJK Unified Ideographs block, U+4E00 to
    // U+9FFF, counts, so "Latin" gives false and "中" (U+4E2D) gives true.
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        if (c >= 0x4E00 && c <= 0x9FFF) return true;
    }
    return false;
}

// The face the layout of the paragraph holding `needle` falls back to for an
// ideograph where its text names no language: the one Pango measures empty
// lines and fonts' metrics with.
void expectMeasuringFace(const Chapter& c, const std::string& needle, const std::string& face) {
    auto [frame, line] = c.lineAt(c.offsetOf(needle));
    ASSERT_TRUE(frame) << needle;
    FrameLayouts layouts(*frame, false);
    PangoLayout* layout = layouts.layoutFor(*line).layout();
    PangoContext* context = pango_layout_get_context(layout);
    // The fontset is loaded for the layout's own font description and the context's language, the
    // pair Pango resolves a character through when the text names no language.
    PangoFontset* fontset = pango_context_load_fontset(
        context, pango_layout_get_font_description(layout), pango_context_get_language(context));
    ASSERT_TRUE(fontset);
    // The font asked for 語 is the face the fontset falls back to for an ideograph; it comes with a
    // reference released below, as does the fontset.
    PangoFont* font = pango_fontset_get_font(fontset, U'語');
    PangoFontDescription* description = pango_font_describe(font);
    EXPECT_EQ(pango_font_description_get_family(description), face) << needle;
    pango_font_description_free(description);
    g_object_unref(font);
    g_object_unref(fontset);
}

// A heading whose paragraph is followed by twelve repeats of a phrase of body text.
const std::string kHeading =
    "<h2>4.13. 주요 사건</h2><p>" + repeated("标题之后的正文，", 12) + "</p>";
// Three one-line paragraphs inside one block the case's style sheet marks with page-break-inside:
// avoid.
const std::string kKeptDiv =
    "<div class='keep'><p>甲：第一行</p><p>乙：第二行</p><p>丙：第三行</p></div>";
// A lead paragraph and the preformatted block it must stay with on a page.
const std::string kKeptLead = "<p class='lead'>下面是一个例子：</p><pre>$ debuild\n$ lintian</pre>";

const Case kCases[] = {
    {"the book's language chooses the CJK face",
     {std::string("<html><body>") + kTraditional + "</body></html>"},
     [](const Chapter& c, const std::string&) {
         expectFace(c, "，", "Noto Sans CJK TC");
         expectFace(c, "繁", "Noto Sans CJK TC");
     },
     "zh-Hant-TW"},
    {"lang on elements overrides the book's language",
     {std::string("<html lang='zh-cn'><body>") + kSimplified + "<div xml:lang='zh-TW'>" +
      kTraditional + "</div><p lang='ja'>" + kJapanese + "</p><p lang='ko-KR'>" + kKorean +
      "</p><p lang='en'>English 与中文。</p></body></html>"},
     [](const Chapter& c, const std::string&) {
         // "，位于" picks the comma of the Simplified paragraph, as the Traditional one holds a comma
         // too.
         expectFace(c, "，位于", "Noto Sans CJK SC");
         expectFace(c, "，應該", "Noto Sans CJK TC");
         expectFace(c, "、", "Noto Sans CJK JP");
         expectFace(c, "한", "Noto Sans CJK KR");
         // 与 stands in a paragraph marked lang='en' inside a zh-cn document, and must still take
         // the Simplified face.
         expectFace(c, "与", "Noto Sans CJK SC");
     },
     "zh-TW"},
    {"a Japanese book measures its lines in Japanese",
     {std::string("<html><body>") + kJapanese + "</body></html>"},
     [](const Chapter& c, const std::string&) {
         expectFace(c, "語", "Noto Sans CJK JP");
         expectMeasuringFace(c, "語", "Noto Sans CJK JP");
     },
     "ja"},
    {"a book in English measures its Latin lines with a Latin sample text",
     {"<html><body><p>Latin text only.</p><p>English 与中文。</p></body></html>"},
     [](const Chapter& c, const std::string&) {
         auto [frame, line] = c.lineAt(c.offsetOf("Latin"));
         ASSERT_TRUE(frame);
         FrameLayouts layouts(*frame, false);
         PangoContext* context = pango_layout_get_context(layouts.layoutFor(*line).layout());
         // Pango measures empty lines and metrics with this sample; for an English book it must
         // hold no ideograph.
         std::string sample = pango_language_get_sample_string(pango_context_get_language(context));
         EXPECT_FALSE(holdsIdeographs(sample)) << sample;
         expectFace(c, "与", "Noto Sans CJK SC");
     },
     "en"},
    {"kana or Hangul tell the language where the book names none that fits",
     {std::string("<html><body>") + kJapanese + "</body></html>",
      std::string("<html><body>") + kKorean + kKorean + "</body></html>",
      std::string("<html><body>") + kSimplified + "</body></html>"},
     [](const Chapter& c, const std::string& chapter) {
         // Each variant holds one language's sample, so only the check for the sample it holds
         // applies.
         if (chapter.find("日本語") != std::string::npos) expectFace(c, "語", "Noto Sans CJK JP");
         if (chapter.find("한국어") != std::string::npos) expectFace(c, "국", "Noto Sans CJK KR");
         if (chapter.find("简体") != std::string::npos) expectFace(c, "简", "Noto Sans CJK SC");
     },
     "en"},
    {"a heading stays with the line after it",
     slidingDown(kHeading + repeated("<p>后文。</p>", 12), 16),
     [](const Chapter& c, const std::string&) {
         // The heading's paragraph start; a page whose last line starts that paragraph would leave
         // the heading alone at its foot.
         const std::size_t heading = c.offsetOf("4.13.");
         // The last page is skipped, as no page follows it.
         for (std::size_t i = 0; i + 1 < c.frames.size(); ++i) {
             EXPECT_NE(lastLineOf(*c.frames[i]).paragraph.start, heading) << "page " << i;
         }
     },
     "", "", graphics::Rect(0, 0, 300, 240)},
    {"page-break-inside: avoid keeps a block on one page",
     slidingDown(kKeptDiv + repeated("<p>后文。</p>", 12), 16),
     [](const Chapter& c, const std::string&) {
         // All three lines must share the frame that shows 甲, whichever variant pushes the block
         // to a page's end.
         auto first = c.lineAt(c.offsetOf("甲")).first;
         EXPECT_EQ(c.lineAt(c.offsetOf("乙")).first, first);
         EXPECT_EQ(c.lineAt(c.offsetOf("丙")).first, first);
     },
     "", ".keep { page-break-inside: avoid; }", graphics::Rect(0, 0, 300, 240)},
    {"page-break-after: avoid keeps a paragraph with the next",
     slidingDown(kKeptLead + repeated("<p>后文。</p>", 12), 16),
     [](const Chapter& c, const std::string&) {
         // The lead paragraph and the pre's first line must be on one page.
         EXPECT_EQ(c.lineAt(c.offsetOf("下面")).first, c.lineAt(c.offsetOf("$ debuild")).first);
     },
     "", "p.lead { page-break-after: avoid; }", graphics::Rect(0, 0, 300, 240)},
    {"lines of one paragraph are evenly spaced whatever their script",
     {"<html><body><p>" + repeated("Latin words only here, ", 8) + repeated("中文字符", 12) +
      repeated("more Latin text again, ", 8) + "<code><b>BOLD_MONOSPACE_WORD</b></code> " +
      repeated("and Latin words to end. ", 8) + "</p></body></html>"},
     [](const Chapter& c, const std::string&) {
         auto lines = c.linesOfParagraphAt(c.offsetOf("Latin"));
         ASSERT_GT(lines.size(), 5u);
         std::set<long> heights;
         for (const LayoutLine* line : lines)
             heights.insert(std::lround(line->rect.height() * 100));
         // One distinct height means Latin, ideographs and the bold monospace run share one line
         // spacing.
         EXPECT_EQ(heights.size(), 1u);
     },
     "",
     "body { font-family: 'DejaVu Sans'; }"},
    {"text-align: justify from the book's style sheet fills every line but the last",
     {"<html><body><p>" + repeated("「这是一个测试句子，用来检查排版。」他说：“分页！”", 6) +
      "</p><p>" + repeated("Some Latin words of different lengths, justified. ", 8) +
      "</p></body></html>"},
     [](const Chapter& c, const std::string&) {
         for (const char* needle : {"「", "Some"}) {
             auto lines = c.linesOfParagraphAt(c.offsetOf(needle));
             ASSERT_GT(lines.size(), 2u) << needle;
             for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                 // Every line but the last must reach the page's right edge within half a point.
                 EXPECT_NEAR(lines[i]->rect.maxX(), c.rect.width(), 0.5) << needle << " line " << i;
             }
         }
     },
     "",
     "p { text-align: justify; }"},
    // Ten ideographs fill a line exactly; the comma after them may not begin
    // the next line, so the tenth goes down with it.
    {"justified CJK lines that gave a character to the next are filled too",
     {"<html><body><p>" + repeated("一二三四五六七八九十，", 6) + "</p></body></html>"},
     [](const Chapter& c, const std::string&) {
         // Offset 0 lies in the chapter's only paragraph.
         auto lines = c.linesOfParagraphAt(0);
         ASSERT_GT(lines.size(), 2u);
         // Three bytes, the UTF-8 length of one ideograph: in a 200-point width ten fill a line at
         // 20 points each, and the comma's rule pushes 十 down, so the second line must begin with
         // it.
         EXPECT_EQ(c.string->substring(lines[1]->range).substr(0, 3), "十");
         for (std::size_t i = 0; i + 1 < lines.size(); ++i)
             EXPECT_NEAR(lines[i]->rect.maxX(), c.rect.width(), 0.5) << "line " << i;
     },
     "",
     "p { text-align: justify; text-indent: 0; }",
     graphics::Rect(0, 0, 200, 596)},
    {"a table that fits keeps its grid: one line a row, columns sized to content",
     {"<html><body><p>表前。</p><table border='1'><thead><tr><th><em>二进制软件包</em></th>"
      "<th>类型</th><th><strong>Architecture:</strong></th></tr></thead><tbody>"
      "<tr><td><p><strong>lib</strong><em>foo1</em></p></td><td><p>lib<sup>*</sup></p></td>"
      "<td><p>any</p></td></tr><tr><td><p>libfoo-dev</p></td><td><p>dev</p></td><td><p>"
      "共享库的开发文件，可共同安装，这一格的文字较长，会在本列中换行。</p></td></tr></tbody></"
      "table>"
      "<p>表后。</p></body></html>"},
     [](const Chapter& c, const std::string&) {
         std::vector<const LayoutLine*> rows;
         for (const auto& frame : c.frames) {
             for (const auto& line : frame->lines()) {
                 // Only lines carrying table geometry count; the paragraphs before and after the
                 // table carry none.
                 if (line.table) rows.push_back(&line);
             }
         }
         ASSERT_EQ(rows.size(), 3u);
         const char* cells[3][3] = {{"二进制软件包", "类型", "Architecture:"},
                                    {"libfoo1", "lib*", "any"},
                                    {"libfoo-dev", "dev", "共享库的开发文件"}};
         for (std::size_t r = 0; r < 3; ++r) {
             std::string text = c.string->substring(rows[r]->range);
             std::string expected = cells[r][0];
             // A row's text is its cells joined by tabs, so row 1 must begin "libfoo1\tlib*\tany",
             // with the bold and italic parts and the superscript flattened into plain text.
             for (std::size_t k = 1; k < 3; ++k) expected += std::string("\t") + cells[r][k];
             EXPECT_EQ(text.substr(0, expected.size()), expected) << "row " << r;
             // All rows must share one geometry, the same grid.
             ASSERT_EQ(rows[r]->table, rows[0]->table);
         }
         const TableGeometry& grid = *rows[0]->table;
         ASSERT_EQ(grid.columnWidths.size(), 3u);
         // The grid's right edge may not pass the page's width, with a hundredth of a point of
         // slack.
         EXPECT_LE(grid.columnX.front() + grid.width(), c.rect.width() + 0.01);
         // The long cell wraps inside its column: its row is the tallest.
         EXPECT_GT(rows[2]->rect.height(), 2 * rows[1]->rect.height() - 1);
         EXPECT_GT(grid.columnWidths[2], grid.columnWidths[1]);
         EXPECT_LT(rows[0]->rect.y(), rows[1]->rect.y());
         // Consecutive rows touch: row 0 ends where row 1 begins.
         EXPECT_NEAR(rows[0]->rect.maxY(), rows[1]->rect.y(), 0.01);
     }},
    {"a table too wide for the page is set as paragraphs, all of it on the page",
     {"<html><body><table border='1'><tr>" +
      repeated("<td>DEBUILD_DPKG_BUILDPACKAGE_OPTS</td>", 6) + "</tr></table></body></html>"},
     [](const Chapter& c, const std::string&) {
         std::size_t lines = 0;
         for (const auto& frame : c.frames) {
             for (const auto& line : frame->lines()) {
                 EXPECT_FALSE(line.table);
                 // Without a grid, every line must still fit within the page, with half a point of
                 // slack.
                 EXPECT_LE(line.rect.maxX(), c.rect.width() + 0.5);
                 ++lines;
             }
         }
         // Six cells must give at least six lines.
         EXPECT_GE(lines, 6u);
     }},
    {"wrapped list items continue under the text, not under the marker",
     {"<html><body><ul><li>" + repeated("列表项目的文字很长，", 8) + "</li></ul><ol><li>" +
      repeated("Numbered item text that wraps, ", 6) + "</li></ol></body></html>"},
     [](const Chapter& c, const std::string&) {
         for (const char* needle : {"列表", "Numbered"}) {
             auto lines = c.linesOfParagraphAt(c.offsetOf(needle));
             ASSERT_GT(lines.size(), 1u) << needle;
             // Where the item's first text character sits, right of the marker.
             const double text = c.xOf(c.offsetOf(needle));
             // The text must start more than 5 points right of the first line's left edge, leaving
             // room for the marker.
             EXPECT_GT(text, lines[0]->rect.x() + 5) << needle;
             for (std::size_t i = 1; i < lines.size(); ++i)
                 EXPECT_NEAR(lines[i]->rect.x(), text, 0.5) << needle << " line " << i;
         }
     }},
};

}  // namespace

TEST(Typesetting, CraftedChaptersOfRealBookFaults) {
    // All cases share one folder; book.css is rewritten for each case that has a style sheet.
    testsupport::TempDir folder;
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.fault);
        auto options = texttest::readerOptions(1.0, folder.str());
        // Set for every case, so an empty bookLanguage clears whatever a previous case named.
        options.language = k.bookLanguage;
        if (!k.styleSheet.empty()) {
            testsupport::writeFile(folder.path() / "book.css", k.styleSheet);
            options.styleSheetPath = (folder.path() / "book.css").string();
        }
        for (std::size_t v = 0; v < k.chapters.size(); ++v) {
            SCOPED_TRACE("variant " + std::to_string(v));
            Chapter chapter;
            chapter.string = texttest::convert(k.chapters[v], options);
            ASSERT_TRUE(chapter.string);
            chapter.rect = k.rect;
            chapter.frames = texttest::paginate(chapter.string, k.rect);
            // Tiling is checked before the case's own expectations, so a page that lost text is
            // reported as such first.
            texttest::expectTiling(chapter.frames, *chapter.string, k.fault);
            k.expect(chapter, k.chapters[v]);
        }
    }
}

namespace {

// The room justification adds after each character of a line: how much wider
// its advance is than in the same paragraph set flush left. The last
// character of the line is left out (nothing follows it on the line).
struct Extras {
    // The line's UTF-16 units, widened; entry i pairs with extra[i].
    std::vector<char32_t> characters;
    // How much wider the gap after character i is when justified than when flush left.
    std::vector<double> extra;
};

Extras extrasOfLine(const Chapter& justified, const Chapter& flush, std::size_t lineIndex) {
    Extras out;
    // Both chapters hold one paragraph, so offset 0 gathers all its lines.
    auto lines = justified.linesOfParagraphAt(0);
    auto flushLines = flush.linesOfParagraphAt(0);
    EXPECT_GT(lines.size(), lineIndex);
    // Justifying must not move a line break: both versions need the same lines and each compared
    // line the same start.
    EXPECT_EQ(lines.size(), flushLines.size());
    if (lines.size() <= lineIndex || flushLines.size() <= lineIndex) return out;
    const TextRange range = lines[lineIndex]->range;
    EXPECT_EQ(range.location, flushLines[lineIndex]->range.location);
    std::u16string text = foundation::toUtf16(justified.string->substring(range));
    while (!text.empty() && (text.back() == u'\n' || text.back() == u' ')) text.pop_back();
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        std::size_t at = range.location + i;
        // Advances are differences of drawn positions: a character at 10.0 with the next at 30.5
        // when justified, but 10.0 and 30.0 flush left, has an extra of 0.5.
        double advance = justified.xOf(at + 1) - justified.xOf(at);
        double natural = flush.xOf(at + 1) - flush.xOf(at);
        out.characters.push_back(text[i]);
        out.extra.push_back(advance - natural);
    }
    return out;
}

bool isIdeograph(char32_t c) {
    // The same block holdsIdeographs tests, for one character.
    return c >= 0x4E00 && c <= 0x9FFF;
}

struct JustifyCase {
    const char* name;
    std::string paragraph;
    // npos is turned into the last line's index by the test.
    std::size_t line;  // which line of the paragraph; npos for the last
    std::function<void(const Extras&)> expect;
};

// The gaps that take room all take the same; the others none.
void expectEvenExtras(const Extras& e, const std::function<bool(std::size_t)>& takesRoom) {
    ASSERT_FALSE(e.extra.empty());
    // The first gap that takes room sets the share every other such gap must match within 0.01.
    double share = -1;
    bool any = false;
    for (std::size_t i = 0; i < e.extra.size(); ++i) {
        if (!takesRoom(i)) {
            // A gap that takes no room must keep its flush-left width.
            EXPECT_NEAR(e.extra[i], 0, 0.01) << "character " << i;
            continue;
        }
        any = true;
        if (share < 0) share = e.extra[i];
        // A gap that takes room must widen by more than 0.05, so a line left unjustified fails
        // here.
        EXPECT_GT(e.extra[i], 0.05) << "character " << i;
        EXPECT_NEAR(e.extra[i], share, 0.01) << "character " << i;
    }
    if (any) EXPECT_GT(share, 0);
}

bool holdsSpace(const Extras& e) {
    // The line must hold a space for the space case to test anything.
    return std::find(e.characters.begin(), e.characters.end(), U' ') != e.characters.end();
}

}  // namespace

TEST(Typesetting, JustifiedLinesShareTheirRoomBetweenCharactersOrWords) {
    // Seventeen and a half ideographs' width: every full line has room left.
    const graphics::Rect rect(0, 0, 350, 596);
    const JustifyCase cases[] = {
        {"a CJK line is spaced between all its characters", repeated("中文排版的两端对齐测试，", 8),
         0, [](const Extras& e) { expectEvenExtras(e, [](std::size_t) { return true; }); }},
        {"a CJK line with a space gives it no more than any other gap",
         repeated("中文排版 两端对齐测试，", 8), 1,
         [](const Extras& e) {
             EXPECT_TRUE(holdsSpace(e));
             expectEvenExtras(e, [](std::size_t) { return true; });
         }},
        {"the last line of a paragraph is not justified", repeated("中文排版 两端对齐测试，", 8),
         std::string::npos,
         [](const Extras& e) { expectEvenExtras(e, [](std::size_t) { return false; }); }},
        {"a Latin line is spaced between its words only",
         repeated("Latin words of unequal lengths, justified. ", 8), 0,
         [](const Extras& e) {
             // In Latin text only spaces widen, and all by the same amount.
             expectEvenExtras(e, [&](std::size_t i) { return e.characters[i] == U' '; });
         }},
        {"in a mixed line the gaps next to ideographs and the spaces take room",
         repeated("用 Pango 排版mixed文字，", 8), 0,
         [](const Extras& e) {
             expectEvenExtras(e, [&](std::size_t i) {
                 // A gap takes room after a space, or where either side is an ideograph or a
                 // full-width comma.
                 return e.characters[i] == U' ' || isIdeograph(e.characters[i]) ||
                        isIdeograph(e.characters[i + 1]) || e.characters[i] == U'，' ||
                        e.characters[i + 1] == U'，';
             });
         }},
    };
    for (const JustifyCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Builds the chapter with the given alignment; text-indent 0 keeps the first line's start
        // the same in both versions.
        auto chapter = [&](const char* alignment) {
            Chapter c;
            c.string = texttest::convert(
                "<html><body><p style='text-indent: 0; text-align: " + std::string(alignment) +
                "'>" + k.paragraph + "</p></body></html>");
            c.rect = rect;
            c.frames = texttest::paginate(c.string, rect);
            return c;
        };
        Chapter justified = chapter("justify");
        Chapter flush = chapter("left");
        ASSERT_TRUE(justified.string && flush.string);
        std::size_t lineIndex =
            k.line == std::string::npos ? justified.linesOfParagraphAt(0).size() - 1 : k.line;
        k.expect(extrasOfLine(justified, flush, lineIndex));
    }
}
