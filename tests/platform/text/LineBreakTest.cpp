#include <gtest/gtest.h>

#include "platform/foundation/Utf16.h"
#include "tests/platform/text/EpubFolder.h"
#include "tests/platform/text/LineBreakCheck.h"
#include "tests/platform/text/TextTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace text;

namespace {

using texttest::kLandscape;
using texttest::kPortrait;
using texttest::kScales;

std::string joined(const std::vector<std::string>& faults, std::size_t most = 5) {
    std::string out;
    for (std::size_t i = 0; i < faults.size() && i < most; ++i) out += faults[i] + "\n";
    return out;
}

}  // namespace

// Small chapters through the real engine at a width where the line breaker
// used to go wrong: the broken lines, and the lines expected instead.
TEST(LineBreaks, WordsAndCodeKeepTheirCharacters) {
    struct Case {
        const char* html;
        double width;
        const char* broken;
        const char* expected;
    } cases[] = {
        // A word is split only when it alone is wider than the line, at the
        // last character that fits and without a hyphen.
        {"<h2>2.1. Prerequisites for building</h2>", 116,
         "[2.1. ][Prere][quisites ][for ][buildi][ng]",
         "[2.1. ][Prereq][uisites ][for ][buildin][g]"},
        // Code wraps but gains no hyphen.
        {"<pre>export DEBUILD_DPKG_BUILDPACKAGE_OPTS=\"-i -I -us -uc\"</pre>", 200,
         "[export ][DEBUILD_DPKG_BU][ILDPACKAGE_OPTS=][\"-i -I -us -uc\"]",
         "[export ][DEBUILD_DPKG_BUI][LDPACKAGE_OPTS=\"][-i -I -us -uc\"]"},
        {"<p>设置 <code>DEBSIGN_KEYID=\"Your_GPG_keyID\"</code> 的值</p>", 150,
         "[设置 ][DEBSIGN_KEY][ID=\"Your_GP][G_keyID\" 的值]",
         "[设置 ][DEBSIGN_KEYI][D=\"Your_GPG_][keyID\" 的值]"},
        // An ellipsis never begins a line; the words before it go down with
        // it rather than the space alone, and the quoted words with their
        // opening mark, which may begin a line after an ideograph.
        {"<p>等等，您可以直接运行“debmake …”命令而不带 -j 选项并运行</p>", 194,
         "[等等，您可以直][接运行“debmake][ …”命令而不带 -j 选][项并运行]",
         "[等等，您可以直][接运行][“debmake …”命令][而不带 -j 选项并运行]"},
        // A no-break space in a run of its own font stays with the word before it.
        {"<p><strong>debian/rules（模板文件）：.&#160;</strong></p>", 309,
         "[debian/rules（模板文件）：.][\xC2\xA0]", "[debian/rules（模板文][件）：.\xC2\xA0]"},
    };
    for (const Case& c : cases) {
        auto string = texttest::convert(c.html);
        auto frames = texttest::paginate(string, graphics::Rect(0, 0, c.width, 2000));
        std::string lines = texttest::lineTexts(frames);
        EXPECT_NE(lines, c.broken) << c.html;
        EXPECT_EQ(lines, c.expected) << c.html;
        auto faults = texttest::lineBreakFaults(frames);
        EXPECT_TRUE(faults.empty()) << c.html << "\n" << joined(faults);
    }
}

class CorpusLineBreaks : public ::testing::TestWithParam<const char*> {};

TEST_P(CorpusLineBreaks, WordsSplitOnlyWhenWiderThanTheLineAndNothingIsAdded) {
    ZT_REQUIRE_CORPUS(epub, GetParam());
    testsupport::TempDir folder;
    ASSERT_TRUE(epubfolder::unzip(epub.string(), folder.str()));
    auto book = epubfolder::readBook(folder.str());
    ASSERT_TRUE(book);
    for (double scale : kScales) {
        for (const auto& chapter : book->chapters) {
            auto string = texttest::convertChapter(*book, chapter, scale);
            ASSERT_TRUE(string) << chapter;
            for (const graphics::Rect& rect : {kPortrait, kLandscape}) {
                auto frames = texttest::paginate(string, rect);
                std::string where =
                    chapter + " at " + std::to_string(scale) + " in " + graphics::toString(rect);
                texttest::expectTiling(frames, *string, where);
                auto faults = texttest::lineBreakFaults(frames);
                EXPECT_TRUE(faults.empty()) << where << ": " << faults.size() << " faults\n"
                                            << joined(faults);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Books, CorpusLineBreaks,
                         ::testing::Values("debmake-doc.zh-cn.epub", "project-history.en.epub",
                                           "project-history.ja.epub",
                                           "debian-edu-itil-manual.zh-cn.epub"));

// Random mixes of scripts, seeded so every run sees the same texts: every
// paragraph is laid out in rectangles of many widths and heights, and the
// frames must tile the text with breaks that keep words whole where they fit.
// Every other sample is justified, whose lines are widened glyph by glyph.
TEST(LineBreaks, RandomMixesOfScriptsTileTheirFrames) {
    const char* pieces[] = {
        "中文",  "汉字排版", "，",       "。",   "「",       "」",       "“",
        "”",     "…",        "——",       "かな", "ハングル", "한국어",   "Latin",
        "words", " ",        " ",        "1234", "3.14",     "-",        "_",
        "(x)",   "😀",        "👍🏽", "שלום", "مرحبا",    "\xC2\xA0", "supercalifragilistic",
        "é",     "\t"};
    std::uint32_t state = 20261214;
    auto next = [&state](std::uint32_t bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    for (int sample = 0; sample < 40; ++sample) {
        std::string html = "<html><body>";
        for (int p = 0; p < 1 + int(next(4)); ++p) {
            const char* tag = next(5) == 0 ? "pre" : next(4) == 0 ? "code" : "p";
            html += std::string("<") + tag + (sample % 2 ? " style='text-align: justify'>" : ">");
            for (int k = 0; k < 5 + int(next(60)); ++k) html += pieces[next(std::size(pieces))];
            html += std::string("</") + tag + ">";
        }
        html += "</body></html>";
        auto string = texttest::convert(html, 0.6 + 0.25 * next(5));
        ASSERT_TRUE(string);
        for (int r = 0; r < 4; ++r) {
            // The last frame is narrow: a few characters wide, as a table's
            // column can be.
            const bool narrow = r == 3;
            graphics::Rect rect(0, 0, narrow ? 24 + next(60) : 40 + next(400), 60 + next(400));
            std::string where =
                "sample " + std::to_string(sample) + " in " + graphics::toString(rect);
            auto frames = texttest::paginate(string, rect);
            texttest::expectTiling(frames, *string, where);
            auto faults = texttest::lineBreakFaults(frames);
            EXPECT_TRUE(faults.empty()) << where << "\n" << html << "\n" << joined(faults);
            // No line overflows its frame, justified or not, unless a
            // single character is wider than the frame.
            for (const auto& frame : frames) {
                for (const auto& line : frame->lines()) {
                    if (foundation::toUtf16(string->substring(line.range)).size() <= 2) continue;
                    EXPECT_LE(line.rect.maxX(), rect.maxX() + 0.5)
                        << where << ": [" << string->substring(line.range) << "]";
                }
            }
        }
    }
}

// Frames a few characters wide, as a table's column can be: a word followed
// by a closing mark that must stay with it is split where the two do not fit
// together, so no line holding more than one character overflows, and the
// mark goes down with the word's last characters where they fit with it.
TEST(LineBreaks, NarrowFramesSplitWordsBeforeTheirClosingMarks) {
    struct Case {
        const char* text;
        double width;
        const char* expected;
    } cases[] = {
        {"supercalifragilistic。", 40, "[sup][erca][lifra][gilis][ti][c。]"},
        {"supercalifragilistic。", 60, "[super][califra][gilisti][c。]"},
        {"1234。", 40, "[123][4。]"},
        // "4。" is wider than the line: the mark has to begin one.
        {"1234。", 30, "[12][34][。]"},
        {"1234。」", 40, "[123][4。][」]"},
        {"汉字，Latin。", 30, "[汉][字][，][Lat][in][。]"},
        {"Latinwords", 25, "[La][ti][n][w][or][ds]"},
    };
    for (const Case& c : cases) {
        auto string =
            texttest::convert(std::string("<p style='text-indent: 0'>") + c.text + "</p>");
        graphics::Rect rect(0, 0, c.width, 2000);
        auto frames = texttest::paginate(string, rect);
        std::string where = std::string(c.text) + " in " + std::to_string(c.width);
        EXPECT_EQ(texttest::lineTexts(frames), c.expected) << where;
        for (const auto& frame : frames) {
            for (const auto& line : frame->lines()) {
                std::string text = string->substring(line.range);
                EXPECT_LE(line.rect.maxX(), rect.maxX() + 0.5) << where << ": [" << text << "]";
            }
        }
    }
}
