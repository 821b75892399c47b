// The engine's own line breaker against Pango's layout on real books: every
// paragraph of every chapter, at the reader's font levels, in a portrait page
// and a landscape half-page, must break into the same lines of the same
// heights, so that pages come out the same whichever way a paragraph is set;
// and its lines, drawn from the glyphs they were measured with, must look
// exactly as Pango's renderer draws the same lines of Pango's layout.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/text/Layouter.h"
#include "platform/text/ShapedParagraph.h"
#include "tests/platform/text/EpubFolder.h"
#include "tests/platform/text/TextTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace text;

namespace {

// Collects disagreements across every chapter, scale and box of one test. `count` counts each
// paragraph that disagrees, while `first` keeps a description of only the first one, so a failure
// stays short however many paragraphs differ.
struct Disagreement {
    std::size_t count = 0;
    std::string first;
};

// Returns "none" when `i` is past the end of `lines`, which happens when one layout has fewer
// lines than the other. For example, a line starting at 120 with ascent 14 and descent 4 reads
// `120 14+4 "…"`.
std::string describeLine(const AttributedString& string, const ParagraphLines& lines,
                         std::size_t i) {
    if (i >= lines.lines.size()) return "none";
    const LineMetrics& line = lines.lines[i];
    return std::to_string(line.start) + " " + std::to_string(line.ascent) + "+" +
           std::to_string(line.descent) + " \"" + string.substring({line.start, line.length}) +
           "\"";
}

// The first line where the two differ, with the line before it.
std::string describe(const AttributedString& string, const ParagraphLines& ours,
                     const ParagraphLines& pango) {
    // Stops at the first index whose start, ascent or descent differs, or at the shorter list's
    // end. Lengths are not compared here, so `agree` can reject a paragraph whose differing line
    // this scan walks past.
    std::size_t i = 0;
    while (i < ours.lines.size() && i < pango.lines.size() &&
           ours.lines[i].start == pango.lines[i].start &&
           ours.lines[i].ascent == pango.lines[i].ascent &&
           ours.lines[i].descent == pango.lines[i].descent)
        ++i;
    std::string out = "line " + std::to_string(i) + " of " + std::to_string(pango.lines.size());
    // The line before is taken from Pango's lines, since both agree up to `i`.
    if (i > 0) out += "\n before: " + describeLine(string, pango, i - 1);
    out += "\n ours:  " + describeLine(string, ours, i);
    out += "\n pango: " + describeLine(string, pango, i);
    auto breaks = [](const ParagraphLines& lines) {
        std::string out;
        for (std::size_t b : lines.forcedBreaks) out += " " + std::to_string(b);
        return out + " last length " + std::to_string(lines.lines.back().length) + " spacing " +
               std::to_string(lines.spacingBefore) + "/" + std::to_string(lines.spacingAfter);
    };
    out += "\n forced breaks, ours:" + breaks(ours) + "\n pango:" + breaks(pango);
    return out;
}

// Stricter than the scan in `describe`: it also compares each line's length and `paragraphStart`,
// as well as the paragraph's spacing before and after, so pages built from either layout stack
// identically.
bool agree(const ParagraphLines& a, const ParagraphLines& b) {
    if (a.lines.size() != b.lines.size()) return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        const LineMetrics& x = a.lines[i];
        const LineMetrics& y = b.lines[i];
        if (x.start != y.start || x.length != y.length || x.ascent != y.ascent ||
            x.descent != y.descent || x.paragraphStart != y.paragraphStart)
            return false;
    }
    return a.spacingBefore == b.spacingBefore && a.spacingAfter == b.spacingAfter;
}

// Only paragraphs that `ShapedParagraph::handles` accepts are compared, since the others are set
// by Pango's layout either way. Each paragraph is laid out from its own start into the whole box.
void compareChapter(const AttributedStringPtr& string, graphics::Size box, Disagreement& out) {
    Layouter layouter(string);
    const auto& spans = layouter.paragraphs();
    for (const ParagraphSpan& span : spans) {
        if (!ShapedParagraph::handles(*string, span, span.start)) continue;
        ParagraphLines ours = layOutParagraph(*string, span, span.start, box);
        ParagraphLines pango = layOutParagraphWithPango(*string, span, span.start, box);
        if (agree(ours, pango)) continue;
        // The post-increment means the message is built only when the count was still zero, that
        // is, for the first disagreement.
        if (out.count++ == 0) {
            out.first = "box " + std::to_string(box.width) + "x" + std::to_string(box.height) +
                        " paragraph at " + std::to_string(span.start) + ": \"" +
                        string->substring({span.start, std::min<std::size_t>(span.length, 40)}) +
                        "\"\n" + describe(*string, ours, pango);
        }
    }
}

// `ownLines` is passed on to `drawingDifference` and accumulates across chapters. The drawing test
// requires it to end above zero, so the comparison cannot pass by having nothing to compare.
void compareDrawing(const AttributedStringPtr& string, graphics::Size box, Disagreement& out,
                    std::size_t& ownLines) {
    Layouter layouter(string);
    for (const ParagraphSpan& span : layouter.paragraphs()) {
        if (!ShapedParagraph::handles(*string, span, span.start)) continue;
        std::string difference = texttest::drawingDifference(*string, span, box, &ownLines);
        if (difference.empty()) continue;
        if (out.count++ == 0)
            out.first = "box " + std::to_string(box.width) + " paragraph at " +
                        std::to_string(span.start) + ": " + difference;
    }
}

// The book named by the parameter, unzipped.
class CorpusAgreement : public ::testing::TestWithParam<const char*> {
  protected:
    // An ASSERT that fails in SetUp ends the test before its body runs. `folder_` is a member, so
    // the unzipped files last for the whole test.
    void SetUp() override {
        ZT_REQUIRE_CORPUS(epub, GetParam());
        ASSERT_TRUE(epubfolder::unzip(epub.string(), folder_.str()));
        book = epubfolder::readBook(folder_.str());
        ASSERT_TRUE(book);
    }

    testsupport::TempDir folder_;
    std::optional<epubfolder::Book> book;
};

TEST_P(CorpusAgreement, EveryParagraphBreaksAsPangosLayoutDoes) {
    Disagreement disagreement;
    // Three scales and two boxes per chapter give six layouts of each paragraph. All of them feed
    // the same `disagreement`.
    for (double scale : {1.0, 0.8, 1.6}) {
        for (const auto& chapter : book->chapters) {
            auto string = texttest::convertChapter(*book, chapter, scale);
            ASSERT_TRUE(string) << chapter;
            compareChapter(string, {618, 838}, disagreement);
            compareChapter(string, {421, 596}, disagreement);
        }
    }
    EXPECT_EQ(disagreement.count, 0u) << disagreement.first;
}

TEST_P(CorpusAgreement, EveryParagraphDrawsAsPangosRendererDrawsIt) {
    Disagreement disagreement;
    std::size_t ownLines = 0;
    // Drawing is compared only at scale 1.0 and in the portrait box.
    for (const auto& chapter : book->chapters) {
        auto string = texttest::convertChapter(*book, chapter, 1.0);
        ASSERT_TRUE(string) << chapter;
        compareDrawing(string, {618, 838}, disagreement, ownLines);
    }
    EXPECT_GT(ownLines, 0u);
    EXPECT_EQ(disagreement.count, 0u) << disagreement.first;
}

INSTANTIATE_TEST_SUITE_P(Books, CorpusAgreement,
                         ::testing::Values("project-history.ja.epub", "project-history.en.epub",
                                           "debmake-doc.zh-cn.epub"),
                         [](const auto& info) {
                             // Turns the parameter into a test name, because gtest allows only
                             // letters, digits and underscores there. For example,
                             // "debmake-doc.zh-cn.epub" becomes "debmake_doc_zh_cn".
                             std::string name = info.param;
                             name = name.substr(0, name.find(".epub"));
                             for (char& c : name)
                                 if (c == '.' || c == '-') c = '_';
                             return name;
                         });

}  // namespace
