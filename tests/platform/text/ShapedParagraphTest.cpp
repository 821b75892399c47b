// The engine's own line breaker: the line rules on small paragraphs, its
// agreement with Pango's layout, and text of every kind cut into frames that
// tile it, whichever way each paragraph is set.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Utf16.h"
#include "platform/text/Layouter.h"
#include "platform/text/ParagraphAttributes.h"
#include "platform/text/ShapedParagraph.h"
#include "platform/text/ShapingReuse.h"
#include "tests/platform/text/TextTestSupport.h"

using namespace text;

namespace {

char32_t firstCharacter(const std::string& text) {
    return text.empty() ? 0 : g_utf8_get_char(text.c_str());
}

char32_t lastCharacter(const std::string& text) {
    if (text.empty()) return 0;
    return g_utf8_get_char(g_utf8_find_prev_char(text.c_str(), text.c_str() + text.size()));
}

bool isOpeningMark(char32_t c) {
    return std::u32string(U"（《「『【〔〈“‘").find(c) != std::u32string::npos;
}

std::string lineText(const AttributedString& string, const LineMetrics& line) {
    std::string text = string.substring({line.start, line.length});
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

struct Laid {
    ParagraphSpan span;
    ParagraphLines ours;
    ParagraphLines pango;
};

std::vector<Laid> layOut(const AttributedStringPtr& string, double width) {
    Layouter layouter(string);
    std::vector<Laid> out;
    for (const ParagraphSpan& span : layouter.paragraphs()) {
        out.push_back({span, layOutParagraph(*string, span, span.start, {width, 2000}),
                       layOutParagraphWithPango(*string, span, span.start, {width, 2000})});
    }
    return out;
}

// The first line where the two layouts differ (start, height, place),
// described; empty when they agree.
std::string difference(const AttributedString& string, const ParagraphLines& ours,
                       const ParagraphLines& pango) {
    auto describe = [&string](const ParagraphLines& lines, std::size_t i) {
        if (i >= lines.lines.size()) return std::string("no line");
        const LineMetrics& l = lines.lines[i];
        return std::to_string(l.start) + " width " + std::to_string(l.width) + " ascent " +
               std::to_string(l.ascent) + " descent " + std::to_string(l.descent) + " x " +
               std::to_string(l.x) + " \"" + lineText(string, l) + "\"";
    };
    for (std::size_t i = 0; i < std::max(ours.lines.size(), pango.lines.size()); ++i) {
        if (i < ours.lines.size() && i < pango.lines.size()) {
            const LineMetrics& a = ours.lines[i];
            const LineMetrics& b = pango.lines[i];
            if (a.start == b.start && a.ascent == b.ascent && a.descent == b.descent &&
                std::abs(a.x - b.x) < 0.01 && std::abs(a.width - b.width) < 0.01)
                continue;
        }
        return "line " + std::to_string(i) + ": ours " + describe(ours, i) + "; pango " +
               describe(pango, i) + (i > 0 ? "; after " + describe(pango, i - 1) : "");
    }
    return "";
}

}  // namespace

// Each case is set by the engine's own breaker (it handles() the text) and
// by Pango's layout: the lines must be the same, at the same heights and
// places, and keep the rules a page of CJK text follows.
TEST(ShapedParagraph, BreaksAsPangosLayoutAndKeepsTheLineRules) {
    // Rules of every length from 5 to 40 characters, a space after each: at
    // the case's width some fill their last line to its end, which pushes
    // the space after them down once the next rule begins a line of its own.
    static const std::string rulesOfEveryLength = [] {
        std::string html = "<p>";
        for (int length = 5; length <= 40; ++length) {
            for (int i = 0; i < length; ++i) html += "─";
            html += length % 7 == 0 ? "」" : " ";
        }
        return html + "完</p>";
    }();
    struct Case {
        const char* what;
        const char* html;
        double width;
    } cases[] = {
        {"closing marks go down with the character before them",
         "<p>一二三四五六七八九十一二三四五六七八，九十一二三四五六七八九十。一二三四五六七八九十"
         "」一二三四五</p>",
         190},
        {"opening marks never end a line",
         "<p>一二三四五六七八九「十一二三四五六七八九十『一二三四五六七八九十《一二三》</p>", 190},
        {"a word alone wider than the line is split, without a hyphen",
         "<p>Supercalifragilisticexpialidocious_and_an_identifier_that_goes_on</p>", 120},
        {"preformatted text wraps at its own line breaks too",
         "<pre>line one is rather long here\nshort\n\nend of the block</pre>", 160},
        {"mixed CJK and Latin, digits and punctuation",
         "<p>在实验时使用带有版本字符串的 debian/changelog 条目，例如 1.0.1-1~rc1，"
         "然后 Debian 4.0 Etch (2007 年 4 月 8 日) 发布。</p>",
         230},
        {"kana pairs a font kerns",
         "<p>ソフトウェアディストリビューションを作るために努力する、"
         "世界規模のボランティアグループです。</p>",
         205},
        {"justified CJK and Latin",
         "<p style=\"text-align: justify\">justified text spreads "
         "its words, 中文的两端对齐在字之间加空，两者兼有的行也一样。</p>",
         170},
        {"indents and a negative first-line indent",
         "<p style=\"text-indent: 2em\">首行缩进两个字的段落，后面的行不缩进，一直到段落结束。</p>"
         "<p style=\"margin-left: 3em; text-indent: -2em\">hanging indent over several lines of "
         "words</p>",
         180},
        {"raised and lowered text", "<p>x<sup>2</sup> + y<sub>i</sub> 上标<sup>注</sup>与下标</p>",
         120},
        {"spaces at the end of a line and runs of spaces",
         "<p>word   word    word     word      word</p>", 90},
        {"list markers and the tab after them",
         "<ul><li>第一项，一直写到下一行还没有完的列表项。</li><li>second item of the list, "
         "long enough to wrap</li></ul><ol><li>一</li><li>two</li></ol>",
         170},
        {"tabs at the stops, past the last stop, and where a line wraps",
         "<pre>a\tb\tc\td\nwider text\tx\n\t\tlead\nword word word word\tend\ttab\ttab"
         "\t\t\t\t\t\t\t\t\t\tfar</pre>",
         150},
        {"centred and right-aligned lines, indented",
         "<p style=\"text-align: center; text-indent: 2em\">居中的段落，第一行缩进，"
         "centred text over several lines</p><p style=\"text-align: right; text-indent: -2em; "
         "margin-left: 3em\">right-aligned words 右对齐的文字 over lines</p>"
         "<p style=\"text-align: center\">一行</p><p style=\"text-align: right\">"
         "末尾的空格  </p>",
         150},
        {"a wrapped line that ends in a tab",
         "<p style=\"white-space: pre-wrap\">tab\tin a\tleft line that\twraps after\ttabs</p>",
         150},
        {"a box-drawn table whose rules are wider than the line",
         "<pre>┌────────────────────┬──────────────────────────────┐\n"
         "│一│床前明月光，疑是地上霜。│\n"
         "├────────────────────┼──────────────────────────────┤\n"
         "└────────────────────┴──────────────────────────────┘</pre>",
         130},
        {"rules one after another, rules with a word or a closing mark joined, in a paragraph",
         "<p style=\"text-indent: 2em\">表格：──────────────────────────────── "
         "──────────────────────────────────────── ──────────────────────────────，"
         "━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━━”。▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ab────────────"
         "─────────────────────── 完</p>",
         110},
        {"rules of every length, some filling their last line, some closed by a mark",
         rulesOfEveryLength.c_str(), 110},
        {"words wider than the line one after another, closing marks after some",
         "<p>Pneumonoultramicroscopicsilicovolcanoconiosis Antidisestablishmentarianism，"
         "Floccinaucinihilipilification」Hippopotomonstrosesquippedaliophobia "
         "Supercalifragilisticexpialidocious。</p>",
         70},
        {"tabs in indented and justified paragraphs",
         "<p style=\"text-indent: 2em; white-space: pre-wrap\">首行\t缩进\t之后的\t制表符，"
         "tab\tafter\twords</p><p style=\"margin-left: 3em; text-indent: -2em; "
         "white-space: pre-wrap; text-align: justify\">hang\ting\tindent and justified "
         "text with\ttabs in it</p>",
         160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto string = texttest::convert(c.html);
        for (const Laid& laid : layOut(string, c.width)) {
            ASSERT_TRUE(ShapedParagraph::handles(*string, laid.span, laid.span.start));
            EXPECT_EQ(difference(*string, laid.ours, laid.pango), "");
            const auto& lines = laid.ours.lines;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                std::string text = lineText(*string, lines[i]);
                if (i > 0) {
                    EXPECT_FALSE(isClosingMark(firstCharacter(text))) << "line begins: " << text;
                }
                if (i + 1 < lines.size() && g_utf8_strlen(text.c_str(), -1) > 1) {
                    EXPECT_FALSE(isOpeningMark(lastCharacter(text))) << "line ends: " << text;
                }
            }
        }
    }
}

// While a ShapingReuse lives, a paragraph laid out again, at another width
// or the same, from its start or from inside it, is set exactly as it is
// laid out afresh: what it keeps between sizes does not depend on the size.
TEST(ShapedParagraph, ShapingKeptBetweenWidthsSetsAsAFreshLayout) {
    auto string = texttest::convert(
        "<p>一二三四五六七八九十一二三四五六七八，九十一二三四五六七八九十。一二三四五六七八九十"
        "」一二三四五「六七八九十『一二三</p>"
        "<p style=\"text-align: justify; text-indent: 2em\">两端对齐的段落 with Latin words "
        "and Supercalifragilisticexpialidocious，中文的字之间加空。</p>"
        "<p style=\"margin-left: 3em; text-indent: -2em; white-space: pre-wrap\">hang\ting\t"
        "indent\twith tabs\tat\tstops 制表符\t之后</p>"
        "<p>图片<img src='big.png' width='550' height='400'/>之后的文字，一直写到下一行。</p>"
        "<p>x<sup>2</sup> + y<sub>i</sub> 上标<sup>注</sup>与下标</p>");
    Layouter layouter(string);
    const auto& spans = layouter.paragraphs();
    const double widths[] = {150, 230, 150, 90, 400};
    struct Place {
        std::size_t paragraph;
        std::size_t from;
        double width;
    };
    std::vector<Place> places;
    for (double width : widths) {
        for (std::size_t p = 0; p < spans.size(); ++p) {
            places.push_back({p, spans[p].start, width});
            places.push_back({p, spans[p].start + spans[p].length / 2, width});
        }
    }
    auto layOutAt = [&](const Place& place) {
        return layOutParagraph(*string, spans[place.paragraph], place.from, {place.width, 2000});
    };
    std::vector<ParagraphLines> fresh;
    for (const Place& place : places) fresh.push_back(layOutAt(place));

    ShapingReuse reuse(string);
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE("paragraph " + std::to_string(places[i].paragraph) + " from " +
                     std::to_string(places[i].from) + " at " + std::to_string(places[i].width));
        EXPECT_EQ(difference(*string, layOutAt(places[i]), fresh[i]), "");
    }
    // Each place of each paragraph without the picture is kept.
    EXPECT_EQ(reuse.keptParagraphs(), 2 * (spans.size() - 1));
}

// A forced break put into a paragraph in place sets its lines exactly as
// the paragraph made anew with the break does, wherever the paragraph takes
// it: in rules and beside them, between ideographs, inside and before Latin
// words, among ideographic spaces, next to spaces that the itemizer moves
// to a font earlier in the fontset.
TEST(ShapedParagraph, BreaksTakenInPlaceSetTheLinesAsAParagraphMadeAnew) {
    struct Case {
        const char* what;
        const char* html;
    } cases[] = {
        {"a table's rows and rules",
         "<pre>┌──────┬────────┐\n│表格　│内容　　│\n├──────┼────────┤\n"
         "│一　　│床前明月光。　　│\n└──────┴────────┘ 完</pre>"},
        {"ideographs, Latin words, digits and punctuation",
         "<p style=\"text-indent: 2em\">在实验时使用带有版本字符串的 debian/changelog 条目，"
         "例如 1.0.1-1~rc1 和 Supercalifragilistic 然后“发布”。</p>"},
        {"spaces that end an item go to a font earlier in the fontset",
         "<p style=\"font-family: 'DejaVu Sans'\">中文  中文  abc def  中文　　文字 ──  x</p>"},
        {"justified, with a word that starts with a hyphen and a number with its point",
         "<p style=\"text-align: justify\">选项 -O6 和 .5 之间 words words words 中文中文</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto string = texttest::convert(c.html);
        Layouter layouter(string);
        std::size_t inPlace = 0, tried = 0;
        for (const ParagraphSpan& span : layouter.paragraphs()) {
            ASSERT_TRUE(ShapedParagraph::handles(*string, span, span.start));
            for (double width : {400.0, 90.0}) {
                const graphics::Size box{width, 2000};
                for (std::size_t at = span.start + 1; at < span.end(); ++at) {
                    // One break, then a second one after it.
                    for (std::size_t second : {std::size_t{0}, at + 3}) {
                        if (second >= span.end()) continue;
                        std::vector<std::size_t> first{at}, both{at};
                        if (second) both.push_back(second);
                        ShapedParagraph kept(*string, span, span.start, box,
                                             second ? first : std::vector<std::size_t>{});
                        ++tried;
                        if (!kept.takeBreaks(second ? both : first)) continue;
                        ++inPlace;
                        ShapedParagraph fresh(*string, span, span.start, box, both);
                        EXPECT_EQ(difference(*string, kept.lines(), fresh.lines()), "")
                            << "breaks at " << at << " and " << second << ", width " << width;
                    }
                }
            }
        }
        EXPECT_GT(inPlace, tried / 4);
    }
}

// Lines drawn from the glyphs they were measured with look exactly as
// Pango's renderer draws Pango's layout of them.
TEST(ShapedParagraph, DrawsItsLinesAsPangosRendererDoes) {
    struct Case {
        const char* what;
        const char* html;
        double width;
        bool ownLines;  // whether the engine draws every line itself
    } cases[] = {
        {"justified CJK with punctuation and Latin",
         "<p style=\"text-align: justify\">在实验时使用带有版本字符串的 debian/changelog "
         "条目，例如 1.0.1-1~rc1，然后发布。justified words spread out too.</p>",
         170, true},
        {"links: coloured and underlined, across a line's end",
         "<p>见 <a href=\"#x\">Debian 政策手册的第四章</a>和 <a href=\"#y\">the "
         "developer's reference manual</a> 以及<u>下划线</u>文字。</p>",
         160, true},
        {"colours changing between words and between ideographs",
         "<p>plain <span style=\"color: red\">red words</span> 普通<span style=\"color: "
         "#0000ff\">蓝色</span>文字<span style=\"color: rgba(0, 128, 0, 0.5)\">半透明</span>"
         "</p>",
         150, true},
        {"raised and lowered text, underlined",
         "<p>x<sup>2</sup> + y<sub>i</sub> 上标<sup>注</sup>与<u>下<sub>标</sub></u></p>", 120,
         true},
        {"kana a font kerns, and marks on letters",
         "<p>ソフトウェアディストリビューション、café naïve résumé</p>", 150, true},
        {"indents and tabs",
         "<p style=\"text-indent: 2em; white-space: pre-wrap\">首行\t缩进"
         "\t之后的\t制表符，tab\tafter\twords</p>",
         160, true},
        {"a box-drawn table, its rules of one run each split over lines",
         "<pre>┌────────┬══════════┐\n│表│格│\n╞━━━━━━━━╪━━━━━━━━━━╡\n"
         "└──┴──┘ ▀▀▄▄████▒▒▒▒░░░░ 完</pre>",
         70, true},
        {"a character no font has is left to Pango, which draws its box",
         "<p>before \xf3\xb0\x80\x80 after</p>", 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto string = texttest::convert(c.html);
        Layouter layouter(string);
        std::size_t lines = 0, own = 0;
        for (const ParagraphSpan& span : layouter.paragraphs()) {
            ASSERT_TRUE(ShapedParagraph::handles(*string, span, span.start));
            lines += layOutParagraph(*string, span, span.start, {c.width, 2000}).lines.size();
            EXPECT_EQ(texttest::drawingDifference(*string, span, {c.width, 2000}, &own), "");
        }
        EXPECT_GT(lines, 1u);
        if (c.ownLines)
            EXPECT_EQ(own, lines);
        else
            EXPECT_LT(own, lines);
    }
}

// A line never holds more than its room, but for a single character wider
// than the line; and the lines hold the paragraph's text as it is.
TEST(ShapedParagraph, LinesFitTheirRoomAndKeepTheText) {
    auto string = texttest::convert(
        "<p>Antidisestablishmentarianism_is_a_long_word 一二三四五六七八九十，"
        "abcdefghijklmnopqrstuvwxyz0123456789 いろはにほへと、ちりぬるを。</p>");
    for (double width : {40.0, 75.0, 130.0, 250.0}) {
        SCOPED_TRACE(width);
        for (const Laid& laid : layOut(string, width)) {
            std::string whole;
            for (const LineMetrics& line : laid.ours.lines) {
                whole += string->substring({line.start, line.length});
                if (g_utf8_strlen(lineText(*string, line).c_str(), -1) > 1)
                    EXPECT_LE(line.width, width + 0.01) << lineText(*string, line);
            }
            EXPECT_EQ(whole,
                      string->substring({laid.span.start, laid.span.end() - laid.span.start}));
        }
    }
}

// Text that needs bidi or complex shaping is left to Pango's layout, and
// paragraph separators and centred or right-aligned paragraphs with tabs too;
// everything else is the engine's.
TEST(ShapedParagraph, LeavesComplexTextToPango) {
    struct Case {
        const char* text;
        bool handled;
    } cases[] = {
        {"plain Latin text", true},
        {"中文，日本語のかな、한국어", true},
        {"emoji \xF0\x9F\x98\x80 and flags \xF0\x9F\x87\xA8\xF0\x9F\x87\xB3", true},
        {"Hebrew \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", false},
        {"Arabic \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", false},
        {"Devanagari \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         false},
        {"Thai \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5", false},
        {"a tab\there", true},
        {"a direction mark \xE2\x80\x8F here", false},
        {"<p style=\"text-align: center\">a centred line</p>", true},
        {"<p style=\"text-align: right\">a line set right</p>", true},
        {"<p style=\"text-align: center; white-space: pre\">a centred\ttab</p>", false},
        {"<p style=\"text-align: right; white-space: pre\">a tab\tset right</p>", false},
    };
    for (const Case& c : cases) {
        std::string html = c.text;
        if (html.rfind("<p", 0) != 0) html = "<pre>" + html + "</pre>";
        auto string = texttest::convert(html);
        Layouter layouter(string);
        const ParagraphSpan& span = layouter.paragraphs()[0];
        EXPECT_EQ(ShapedParagraph::handles(*string, span, span.start), c.handled) << c.text;
    }
}

namespace {

// A paragraph of random pieces: CJK, kana, Latin words, digits,
// punctuation, spaces, emoji, and (when `rtl`) Hebrew and Arabic.
std::string randomParagraph(std::mt19937& random, bool rtl) {
    static const std::vector<std::string> pieces = {"中文",
                                                    "的",
                                                    "字",
                                                    "，",
                                                    "。",
                                                    "「",
                                                    "」",
                                                    "（",
                                                    "）",
                                                    "…",
                                                    "かな",
                                                    "カタカナ",
                                                    "ー",
                                                    "word",
                                                    "Latin",
                                                    "a",
                                                    "supercalifragilistic",
                                                    "12345",
                                                    "3.14",
                                                    "-",
                                                    "/",
                                                    ", ",
                                                    ". ",
                                                    " ",
                                                    "  ",
                                                    "\xF0\x9F\x98\x80",
                                                    "\xE2\x9D\xA4\xEF\xB8\x8F",
                                                    "한국어",
                                                    "\xC2\xA0",
                                                    "e\xCC\x81"};
    static const std::vector<std::string> rightToLeft = {
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"};
    std::string out;
    int count = std::uniform_int_distribution<int>(1, 60)(random);
    for (int i = 0; i < count; ++i) {
        if (rtl && random() % 8 == 0)
            out += rightToLeft[random() % rightToLeft.size()];
        else
            out += pieces[random() % pieces.size()];
    }
    return out;
}

}  // namespace

// Random mixes (fixed seeds) cut into frames tile the text: each frame
// starts where the one before ended, and every frame advances; through the
// engine's breaker, and through Pango's layout where a paragraph holds
// right-to-left text. Where the engine's breaker sets a paragraph, Pango's
// layout sets the same lines, and Pango's renderer draws them alike.
TEST(ShapedParagraph, RandomTextTilesFrames) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        bool rtl = seed % 3 == 0;
        std::string html = "<body>";
        for (int p = 0; p < 6; ++p) html += "<p>" + randomParagraph(random, rtl) + "</p>";
        html += "<pre>" + randomParagraph(random, rtl) + "\n" + randomParagraph(random, false) +
                "</pre></body>";
        auto string = texttest::convert(html);
        for (graphics::Rect rect : {graphics::Rect(0, 0, 618, 838), graphics::Rect(0, 0, 90, 120),
                                    graphics::Rect(0, 0, 31, 60)}) {
            std::string where =
                "seed " + std::to_string(seed) + " width " + std::to_string(rect.width());
            texttest::expectTiling(texttest::paginate(string, rect), *string, where);
            for (const Laid& laid : layOut(string, rect.width())) {
                if (!ShapedParagraph::handles(*string, laid.span, laid.span.start)) continue;
                EXPECT_EQ(difference(*string, laid.ours, laid.pango), "") << where;
                EXPECT_EQ(texttest::drawingDifference(*string, laid.span, {rect.width(), 2000}), "")
                    << where;
            }
        }
    }
}

// A long paragraph of words each wider than a narrow frame: every word is
// split to its end, no line is wider than the frame unless it holds a single
// character, and the frames still tile the text. (Mended a line per round,
// such a paragraph was laid out again for each of its thousands of lines.)
TEST(ShapedParagraph, WordsWiderThanANarrowFrameSplitToTheirEnd) {
    std::string words;
    const char* const vocabulary[] = {"debuild", "tarball", "packaging", "upstream", "lintian"};
    for (int i = 0; words.size() < 2500; ++i) words += std::string(vocabulary[i % 5]) + " ";
    auto string = texttest::convert("<body><p>" + words + "</p></body>");
    for (double width : {1.0, 20.0}) {
        SCOPED_TRACE(width);
        Layouter layouter(string);
        for (const ParagraphSpan& span : layouter.paragraphs()) {
            ASSERT_TRUE(ShapedParagraph::handles(*string, span, span.start));
            for (const LineMetrics& line :
                 layOutParagraph(*string, span, span.start, {width, 860}).lines) {
                const std::string text = lineText(*string, line);
                if (foundation::utf16Length(text) > 1) EXPECT_LE(line.width, width + 0.01) << text;
            }
        }
        texttest::expectTiling(texttest::paginate(string, {0, 0, width, 860}), *string,
                               "width " + std::to_string(width));
    }
}
