// The line rules of Chinese and Japanese text that Pango's answers lack:
// middle dots never begin a line, and a break opens between a quotation
// mark and the East Asian character beside it. Both the engine's own
// breaker and Pango's layout must keep them, and set the same lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/CjkBreakRules.h"
#include "platform/text/Layouter.h"
#include "platform/text/PairwiseBreaks.h"
#include "platform/text/ShapedParagraph.h"
#include "tests/platform/text/TextTestSupport.h"

using namespace text;

namespace {

// The text with "|" where a change allows a break and "^" where it forbids one.
std::string marked(const std::string& text, bool middleDots) {
    std::vector<BreakChange> changes = cjkBreakChanges(text, middleDots);
    std::string out;
    std::size_t next = 0;
    int character = 0;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p), ++character) {
        if (next < changes.size() && changes[next].character == character)
            out += changes[next++].allowed ? "|" : "^";
        out.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    }
    return out;
}

struct Path {
    const char* name;
    ParagraphLines (*layOut)(const AttributedString&, const ParagraphSpan&, std::size_t,
                             graphics::Size);
};

const Path kPaths[] = {{"engine", layOutParagraph}, {"pango", layOutParagraphWithPango}};

// The lines of a one-paragraph chapter, unindented, in 20-point text.
std::vector<std::string> linesOf(const Path& path, const std::string& text, const char* language,
                                 double width) {
    auto string = texttest::convert(std::string("<p lang='") + language +
                                    "' style='text-indent: 0'>" + text + "</p>");
    Layouter layouter(string);
    const ParagraphSpan& span = layouter.paragraphs().front();
    ParagraphLines lines = path.layOut(*string, span, span.start, {width, 2000});
    std::vector<std::string> out;
    for (const LineMetrics& line : lines.lines) {
        std::string piece = string->substring({line.start, line.length});
        while (!piece.empty() && piece.back() == '\n') piece.pop_back();
        out.push_back(piece);
    }
    return out;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "[" + line + "]";
    return out;
}

long characters(const std::string& text) {
    return g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size()));
}

// Whether the line begins with one of the middle dots.
bool beginsWithDot(const std::string& line) {
    if (line.empty()) return false;
    const gunichar c = g_utf8_get_char(line.c_str());
    return c == 0x00B7 || c == 0x2027 || c == 0x30FB || c == 0xFF65;
}

// The text with "|" at each place inside it where a line may break, by the
// engine's rules: Pango's default answers, or the table of them
// (`pairwise`), with the changes above.
std::string breaksOf(const std::string& text, bool pairwise) {
    const int count = static_cast<int>(g_utf8_strlen(text.c_str(), -1));
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(count) + 1);
    if (pairwise) {
        if (!pairwiseBreaks(text, count, attrs.data())) return "not taken";
    } else {
        PangoAnalysis analysis{};
        pango_default_break(text.data(), static_cast<int>(text.size()), &analysis, attrs.data(),
                            count + 1);
    }
    applyBreakChanges(cjkBreakChanges(text, true), attrs.data());
    std::string out;
    int character = 0;
    for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p), ++character) {
        if (character > 0 && attrs[static_cast<std::size_t>(character)].is_line_break) out += "|";
        out.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    }
    return out;
}

}  // namespace

// Where lines of Chinese text, and of the Latin words, numbers and code in
// it, may break: the engine's answers, written out, the same with every
// Pango release (which differ in the places marked "differ").
TEST(LineRules, WhereLinesMayBreak) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        // Between ideographs, never before closing punctuation or after
        // opening punctuation, nor inside an ellipsis or a dash.
        {"中文，标点。", "中|文，|标|点。"},
        {"「你好」他说（笑）", "「你|好」|他|说|（笑）"},
        {"等等……他——我", "等|等……|他|——|我"},
        // Middle dots never begin a line.
        {"理查德·马修", "理|查|德·|马|修"},
        // Quoted words go down whole, their marks with them.
        {"使用“ed”编辑", "使|用|“ed”|编|辑"},
        {"他说：“It was”", "他|说：|“It |was”"},
        // Latin words break at spaces and after hyphens inside them.
        {"an e-mail to co-op", "an |e-|mail |to |co-|op"},
        // differ: an option that begins with a hyphen stays whole.
        {"运行 debuild -i -us -uc 命令", "运|行 |debuild |-i |-us |-uc |命|令"},
        {"x \u2010abc", "x |\u2010abc"},
        // differ: a number that begins with its point may begin a line.
        {"a .5 b 3.14 1,000 $5 50%", "a |.5 |b |3.14 |1,000 |$5 |50%"},
        // differ: a quotation mark that opens a phrase never ends a line,
        // nor one that closes it begins one, spaces beside it or not.
        {"(« x »)", "(« x »)"},
        {"say « \tx y", "say |« \t|x |y"},
        // A tab after a space or a word.
        {"a \tb\tc", "a |\t|b\t|c"},
        // Code and paths.
        {"debian/rules（模板文件）", "debian/|rules|（模|板|文|件）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breaksOf(c.text, false), c.expected);
        EXPECT_EQ(breaksOf(c.text, true), c.expected);
    }
}

TEST(CjkBreakRules, ChangesToPangosAnswers) {
    struct Case {
        const char* text;
        bool middleDots;
        const char* expected;
    } cases[] = {
        // A middle dot of each kind stays with the character before it.
        {"理查德·马修·斯托曼", true, "理查德^·马修^·斯托曼"},
        {"渔家傲‧秋思、ミドル・ドット、ﾐﾄﾞﾙ･ﾄﾞｯﾄ", true,
         "渔家傲^‧秋思、ミドル^・ドット、ﾐﾄﾞﾙ^･ﾄﾞｯﾄ"},
        // Korean sets them as Pango does; a dot that begins the text is no break.
        {"理查德·马修", false, "理查德·马修"},
        {"·马修", true, "·马修"},
        // Quotation marks open breaks toward East Asian characters beside them.
        {"使用“ed”或“vi”编辑", true, "使用|“ed”|或|“vi”|编辑"},
        {"他说：“你好。”我‘笑’了", true, "他说：|“你好。”|我|‘笑’|了"},
        {"全角Ａ“ｂ”１", true, "全角Ａ|“ｂ”|１"},
        {"\U00020000“ed”\U0002A6A5«ok»か", true, "\U00020000|“ed”|\U0002A6A5|«ok»|か"},
        // Not where a bracket or a closing mark holds on, nor beside Latin
        // text, nor around the ASCII quote, which opens and closes alike.
        {"（“ed”）。“vi”。", true, "（“ed”）。|“vi”。"},
        {"use “ed” or vi“x”y", true, "use “ed” or vi“x”y"},
        {"使用\"ed\"或'vi'编辑", true, "使用\"ed\"或'vi'编辑"},
        {"“ed”", true, "“ed”"},
    };
    for (const Case& c : cases) EXPECT_EQ(marked(c.text, c.middleDots), c.expected) << c.text;
}

// A transliterated name whose dots fall at every place of a line's end, in
// lines ten characters wide: no line begins with a dot, a line gives up no
// more than the character the dot holds on to, and both ways of setting the
// paragraph set it alike. Korean text keeps Pango's answers.
TEST(CjkLineRules, MiddleDotsNeverBeginALine) {
    struct Case {
        const char* dot;
        const char* language;
        bool kept;
    } cases[] = {
        {"·", "zh-cn", true}, {"‧", "zh-tw", true}, {"・", "ja", true},
        {"･", "ja", true},    {"·", "ko", false},
    };
    for (const Case& c : cases) {
        bool anyBegins = false;
        for (int lead = 0; lead < 12; ++lead) {
            std::string text;
            for (int k = 0; k < lead; ++k) text += "汉";
            for (int name = 0; name < 3; ++name)
                text += std::string("理查德") + c.dot + "马修" + c.dot + "斯托曼，";
            std::vector<std::string> lines[2];
            for (int p = 0; p < 2; ++p) {
                lines[p] = linesOf(kPaths[p], text, c.language, 200.5);
                std::string where = std::string(kPaths[p].name) + " " + c.language + " lead " +
                                    std::to_string(lead) + " " + joinedLines(lines[p]);
                for (std::size_t i = 1; i < lines[p].size(); ++i) {
                    anyBegins = anyBegins || beginsWithDot(lines[p][i]);
                    if (c.kept) {
                        EXPECT_FALSE(beginsWithDot(lines[p][i])) << where;
                    }
                }
                for (std::size_t i = 0; i + 1 < lines[p].size(); ++i)
                    EXPECT_GE(characters(lines[p][i]), 9) << where;
            }
            EXPECT_EQ(joinedLines(lines[0]), joinedLines(lines[1]))
                << c.language << " lead " << lead;
        }
        // Pango breaks before the dot in Korean text somewhere.
        if (!c.kept) {
            EXPECT_TRUE(anyBegins) << c.language;
        }
    }
}

// Quoted Latin words in Chinese text at every line width from 5 to 40
// characters: a quoted word is never split where it fits on a line of its
// own (it goes down whole, its marks with it), and both ways agree.
TEST(CjkLineRules, QuotedLatinWordsGoDownWhole) {
    const std::string text =
        "在终端里可以使用“ed”或“vi”编辑文件，也可以设置“Conflicts”字段和"
        "“$VISUAL”变量，再用“debuild”构建。";
    const std::vector<std::string> quoted = {"“ed”", "“vi”", "“Conflicts”", "“$VISUAL”",
                                             "“debuild”"};
    for (int width = 5; width <= 40; ++width) {
        std::vector<std::string> lines[2];
        for (int p = 0; p < 2; ++p) {
            lines[p] = linesOf(kPaths[p], text, "zh-cn", width * 20 + 0.5);
            std::string where = std::string(kPaths[p].name) + " width " + std::to_string(width) +
                                " " + joinedLines(lines[p]);
            // No line begins inside a quoted word that fits a line of its own.
            long start = 0;
            for (const std::string& line : lines[p]) {
                for (const std::string& word : quoted) {
                    if (characters(word) > width) continue;
                    const auto found = text.find(word);
                    const long first = characters(text.substr(0, found));
                    EXPECT_FALSE(start > first && start < first + characters(word))
                        << word << " in " << where;
                }
                start += characters(line);
            }
            // A line but the last ends where the next character would not fit.
            for (std::size_t i = 0; i + 1 < lines[p].size(); ++i)
                EXPECT_GE(characters(lines[p][i]) + characters(lines[p][i + 1]), width + 1)
                    << where;
        }
        EXPECT_EQ(joinedLines(lines[0]), joinedLines(lines[1])) << "width " << width;
    }
}
