/*
 * Tests conversion from HTML to attributed strings through texttest::convert and
 * attributedStringFromHtml. They cover text-scale sizes and indents, the order of style sheets,
 * font families, image sizing and placement, resolution of image sources, white space and block
 * structure, CSS selectors, and the element flush callback. Most tests convert a small fragment
 * and then look up the attributes or paragraph style of one piece of text with attributesOf or
 * paragraphOf. The last test checks that reading a chapter as XML gives what the HTML parser
 * gives. It compares the two strings run by run, matching shared blocks and tables by the order in
 * which they are first met.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/Base64.h"
#include "platform/text/TextTable.h"
#include "tests/platform/text/TextTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace text;
using texttest::attributesOf;
using texttest::convert;
using texttest::paragraphOf;
using texttest::readerOptions;

namespace {

// Scans the runs in order and returns the first attachment. It returns null when there is none, so
// callers assert on the result before using it.
std::shared_ptr<const TextAttachment> firstAttachment(const AttributedString& s) {
    for (const auto& run : s.runs()) {
        if (run.attributes.attachment) return run.attributes.attachment;
    }
    return nullptr;
}

}  // namespace

TEST(HtmlConversion, BodySizeAndFirstLineIndentFollowTheTextScale) {
    // The body size is 20 times the scale, and the first-line indent is 1.8 times that size. For
    // example, a scale of 0.8 gives 16 and 28.8. A scale of 0 is treated as 1, giving 20 and 36.
    // The tab interval stays 36 whatever the scale.
    const std::tuple<double, double, double> cases[] = {
        // scale, body size, first-line indent
        {1.0, 20, 36},   {0.8, 16, 28.8}, {0.6, 12, 21.6},
        {1.3, 26, 46.8}, {1.6, 32, 57.6}, {0.0, 20, 36},
    };
    for (const auto& [scale, size, indent] : cases) {
        auto s = convert("<html><body><p>正文</p></body></html>", scale);
        ASSERT_TRUE(s);
        const TextAttributes* a = attributesOf(*s, "正文");
        ASSERT_TRUE(a);
        EXPECT_NEAR(a->font.pointSize, size, 1e-9) << scale;
        ASSERT_TRUE(a->paragraphStyle);
        EXPECT_NEAR(a->paragraphStyle->firstLineHeadIndent, indent, 1e-9) << scale;
        EXPECT_DOUBLE_EQ(a->paragraphStyle->defaultTabInterval, 36);
        EXPECT_EQ(a->paragraphStyle->alignment, TextAlignment::Natural);
    }
}

TEST(HtmlConversion, CssSetIndentReplacesTheDefault) {
    auto s = convert(
        "<p style='text-indent: 0'>无缩进</p><p style='text-indent: 2em'>两字</p><h1>标题</h1>",
        0.8);
    EXPECT_DOUBLE_EQ(paragraphOf(*s, "无缩进")->firstLineHeadIndent, 0);
    // At scale 0.8, 2em is two ems of 16 points, which is 32. The h1 gets no default indent, and
    // its 32 points is twice the 16-point body.
    EXPECT_DOUBLE_EQ(paragraphOf(*s, "两字")->firstLineHeadIndent, 32);
    EXPECT_DOUBLE_EQ(paragraphOf(*s, "标题")->firstLineHeadIndent, 0);
    EXPECT_DOUBLE_EQ(attributesOf(*s, "标题")->font.pointSize, 32);
}

TEST(HtmlConversion, LinkColourRuleComesAfterTheBookSheet) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "green.css", "a { color: green; }");
    testsupport::writeFile(dir.path() / "blue.css", "a:link { color: #0035C7; }");
    const std::pair<const char*, const char*> cases[] = {
        {"missing.css", "#800080"},  // no book sheet: the built-in sheet and the rule
        {"green.css", "#800080"},    // equal specificity: the later rule wins
        {"blue.css", "#0035c7"},     // a more specific book rule wins
    };
    for (const auto& [file, expected] : cases) {
        // Each case points styleSheetPath at a different book sheet. 'missing.css' is never
        // written.
        auto options = readerOptions(1.0, dir.str());
        options.styleSheetPath = (dir.path() / file).string();
        auto s = convert("<p>见<a href='ch2.html'>链接</a></p>", options);
        const TextAttributes* a = attributesOf(*s, "链接");
        ASSERT_TRUE(a && a->color) << file;
        EXPECT_EQ(a->color->hexString(), expected) << file;
        ASSERT_TRUE(a->link);
        EXPECT_EQ(a->link->address, "ch2.html");
        EXPECT_FALSE(attributesOf(*s, "见")->link);
    }
    auto options = readerOptions(1.0);
    // With linkColorName empty, no link colour rule is added, so the link carries no colour at
    // all.
    options.linkColorName.clear();
    EXPECT_FALSE(attributesOf(*convert("<a href='x'>链接</a>", options), "链接")->color);
}

TEST(HtmlConversion, DefaultFamilyAppliesWhereCssNamesNone) {
    auto options = readerOptions(1.0);
    auto s = convert("<p>默认<code>code</code><span style='font-family: serif'>衬线</span></p>",
                     options);
    EXPECT_EQ(attributesOf(*s, "默认")->font.family, "Microsoft YaHei");
    EXPECT_EQ(attributesOf(*s, "code")->font.family, "monospace");
    EXPECT_EQ(attributesOf(*s, "衬线")->font.family, "serif");
    // With no default family, text that names no family falls back to 'Times New Roman'.
    options.defaultFontFamily.clear();
    EXPECT_EQ(attributesOf(*convert("<p>默认</p>", options), "默认")->font.family,
              "Times New Roman");
}

TEST(HtmlConversion, ImagesAreFittedInto550By900) {
    testsupport::TempDir dir;
    texttest::writePng((dir.path() / "tall.png").string(), 1100, 1800);
    texttest::writePng((dir.path() / "wide.png").string(), 600, 500);
    texttest::writePng((dir.path() / "small.png").string(), 300, 400);
    // Images are scaled down in proportion to fit within 550 by 900, and smaller ones are left as
    // they are. For 600×500 the width decides: 500 × 550/600 is 458.3, which gives 458. A width
    // alone scales the height in proportion: 150 of 300 gives 200 of 400. Missing files and remote
    // sources get 1×1.
    const std::tuple<const char*, graphics::Size, graphics::Size> cases[] = {
        {"<img src='tall.png'/>", {1100, 1800}, {550, 900}},
        {"<img src='wide.png'/>", {600, 500}, {550, 458}},
        {"<img src='small.png'/>", {300, 400}, {300, 400}},
        {"<img src='small.png' width='120' height='60'/>", {120, 60}, {120, 60}},
        {"<img src='small.png' width='150'/>", {150, 200}, {150, 200}},
        {"<img src='missing.png'/>", {1, 1}, {1, 1}},
        {"<img src='http://example.invalid/a.png'/>", {1, 1}, {1, 1}},
    };
    for (const auto& [html, original, display] : cases) {
        auto s = convert(std::string("<p>") + html + "</p>", readerOptions(1.0, dir.str()));
        auto attachment = firstAttachment(*s);
        ASSERT_TRUE(attachment) << html;
        EXPECT_EQ(attachment->kind, AttachmentKind::Image);
        EXPECT_EQ(attachment->originalSize, original) << html;
        EXPECT_EQ(attachment->displaySize, display) << html;
        // Unlike string(), plainText() carries no object replacement character for the image.
        EXPECT_EQ(s->plainText().find(kObjectReplacementUtf8), std::string::npos);
    }
}

TEST(HtmlConversion, TallInlineImagesBecomeParagraphsAndIconsStayInLine) {
    // At scale 1, a 30-wide image becomes a paragraph of its own once it is taller than 40: 41
    // does and 40 does not. At scale 0.6 even a height of 30 is promoted. A promoted image stands
    // between line feeds, and this is done by the flush callback in readerOptions.
    const std::tuple<double, int, bool> cases[] = {
        // scale, image height, becomes its own paragraph
        {1.0, 100, true}, {1.0, 30, false}, {1.0, 40, false}, {1.0, 41, true}, {0.6, 30, true},
    };
    for (const auto& [scale, height, promoted] : cases) {
        std::string html =
            "<p>前<img src='x.png' width='30' height='" + std::to_string(height) + "'/>后</p>";
        auto s = convert(html, scale);
        std::string expected = promoted ? std::string("前\n") + kObjectReplacementUtf8 + "\n后\n"
                                        : std::string("前") + kObjectReplacementUtf8 + "后\n";
        EXPECT_EQ(s->string(), expected) << scale << " " << height;
    }
    // Without the callback every image stays inline.
    auto options = readerOptions(1.0);
    options.elementFlushCallback = nullptr;
    EXPECT_EQ(convert("<p>前<img src='x.png' width='30' height='100'/>后</p>", options)->string(),
              std::string("前") + kObjectReplacementUtf8 + "后\n");
}

// A data: URI is decoded into the attachment's data and leaves no file path. An image inside a
// link keeps the link twice: as the attachment's hyperLink and as the link attribute on its
// replacement character.
TEST(HtmlConversion, InlineDataImagesAndImagesInLinks) {
    testsupport::TempDir dir;
    texttest::writePng((dir.path() / "p.png").string(), 3, 2);
    std::string png = testsupport::readFile(dir.path() / "p.png");
    std::string html = "<p><a href='http://example.invalid/big'><img src='data:image/png;base64," +
                       foundation::base64Encode(png) + "'/></a></p>";
    auto s = convert(html);
    auto attachment = firstAttachment(*s);
    ASSERT_TRUE(attachment);
    ASSERT_TRUE(attachment->data);
    EXPECT_EQ(attachment->data->size(), png.size());
    EXPECT_EQ(attachment->displaySize, (graphics::Size{3, 2}));
    EXPECT_TRUE(attachment->filePath.empty());
    EXPECT_EQ(attachment->hyperLink, "http://example.invalid/big");
    const TextAttributes* a = attributesOf(*s, kObjectReplacementUtf8);
    ASSERT_TRUE(a->link);
    EXPECT_EQ(a->link->address, "http://example.invalid/big");
}

TEST(HtmlConversion, RelativeSourcesResolveInTheChapterFolderThenTheBookFolder) {
    testsupport::TempDir book;
    auto root = book.path();
    std::filesystem::create_directories(root / "text");
    std::filesystem::create_directories(root / "images");
    texttest::writePng((root / "both.png").string(), 10, 10);
    texttest::writePng((root / "text" / "both.png").string(), 20, 20);
    texttest::writePng((root / "bookonly.png").string(), 30, 30);
    texttest::writePng((root / "images" / "up.png").string(), 40, 40);
    auto options = readerOptions(1.0, root.string());
    options.documentFolder = (root / "text").string();
    // Relative sources are tried in documentFolder first and then in the book folder. Dot segments
    // are resolved, percent escapes are decoded, and query and fragment are dropped, which gives
    // space.png even though no such file exists. Sources that leave the book folder, absolute
    // paths and file: URLs give an empty filePath. source always keeps what the HTML wrote.
    const std::pair<const char*, std::string> cases[] = {
        {"both.png", (root / "text" / "both.png").string()},
        {"bookonly.png", (root / "bookonly.png").string()},
        {"../images/up.png", (root / "images" / "up.png").string()},
        {"./x/../both.png", (root / "text" / "both.png").string()},
        {"sp%61ce.png?x#y", (root / "space.png").string()},
        {"../../outside.png", ""},
        {"/etc/hostname", ""},
        {"file:///etc/hostname", ""},
    };
    for (const auto& [source, path] : cases) {
        auto s = convert(std::string("<p><img src='") + source + "'/></p>", options);
        auto attachment = firstAttachment(*s);
        ASSERT_TRUE(attachment) << source;
        EXPECT_EQ(attachment->filePath, path) << source;
        EXPECT_EQ(attachment->source, source);
    }
}

TEST(HtmlConversion, BlocksInlineRunsAndWhiteSpace) {
    // Runs of white space collapse to one space and are trimmed at block edges. Each block ends
    // with '\n'. <br> and line feeds inside <pre> become the line separator. List items get a
    // bullet or a number and then a tab. Table cells are joined by tabs and rows by line feeds.
    // Empty paragraphs and the content of head and script produce nothing. &nbsp; stays a no-break
    // space.
    const std::pair<const char*, std::string> cases[] = {
        {"<p>  一 \n  二  </p>", "一 二\n"},
        {"<p>a <b> b </b> c</p>", "a b c\n"},
        {"<div>a<p>b</p>c</div>", "a\nb\nc\n"},
        {"<p>a<br/>b</p><p>c<br></p>", std::string("a") + kLineSeparatorUtf8 + "b\nc\n"},
        {"<ul><li>x</li><li> y </li></ul><ol><li>p</li><li>q</li></ol>",
         "\xE2\x80\xA2\tx\n\xE2\x80\xA2\ty\n1.\tp\n2.\tq\n"},
        {"<pre>\nline 1\n  indented\tx\n</pre>",
         std::string("line 1") + kLineSeparatorUtf8 + "  indented\tx\n"},
        {"<html><head><title>T</title><style>p{}</style></head><body><script>var "
         "x;</script><p>正文</p></body></html>",
         "正文\n"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><th>3</th></tr></table>", "1\t2\n3\n"},
        {"<p>a</p><p></p><p>b</p>", "a\nb\n"},
        {"<html><body></body></html>", ""},
        {"<p>&lt;&amp;&#x4E2D;&nbsp;</p>", "<&中\xC2\xA0\n"},
    };
    for (const auto& [html, expected] : cases) {
        auto s = convert(html);
        ASSERT_TRUE(s) << html;
        EXPECT_EQ(s->string(), expected) << html;
    }
    // Empty input gives no string at all, while an empty body gives an empty string.
    EXPECT_FALSE(convert(""));
}

TEST(HtmlConversion, StyleElementsAndAttributesApply) {
    auto s = convert(
        "<html><head><style>p.big { font-size: 30px; color: #112233 } .u { text-decoration: "
        "underline }</style></head>"
        "<body><p class='big'>大<span class='u' style='color: red; font-weight: bold'>红</span></p>"
        "<p style='text-align: center; margin-top: 10px'>中</p><p>x<sup>2</sup></p></body></html>");
    const TextAttributes* big = attributesOf(*s, "大");
    EXPECT_DOUBLE_EQ(big->font.pointSize, 30);
    EXPECT_EQ(big->color->hexString(), "#112233");
    const TextAttributes* red = attributesOf(*s, "红");
    EXPECT_EQ(red->color->hexString(), "#ff0000");
    EXPECT_TRUE(red->font.bold);
    EXPECT_TRUE(red->underline);
    const ParagraphStyle* centred = paragraphOf(*s, "中");
    EXPECT_EQ(centred->alignment, TextAlignment::Center);
    // The margin is checked only as a lower bound on the spacing before the paragraph.
    EXPECT_GE(centred->paragraphSpacingBefore, 10);
    // sup raises its text, which shows as a positive baseline offset.
    EXPECT_GT(attributesOf(*s, "2")->baselineOffset, 0);
}

TEST(HtmlConversion, BlockMarginsBecomeIndentsAndSpacing) {
    auto s = convert(
        "<div style='margin-left: 30px; padding-left: 10px; margin-right: 5px; background-color: "
        "#eee'>"
        "<p style='margin: 12px 0 8px'>甲</p><blockquote>乙</blockquote></div>");
    // headIndent 40 is margin-left 30 plus padding-left 10. firstLineHeadIndent 76 adds the
    // default 36-point first-line indent to that. The blockquote's 80 is the same 40 plus 40 of
    // its own. The shorthand '12px 0 8px' gives 12 before and 8 after. Both paragraphs share one
    // text block object, the div's, which carries the background.
    const ParagraphStyle* first = paragraphOf(*s, "甲");
    EXPECT_DOUBLE_EQ(first->headIndent, 40);
    EXPECT_DOUBLE_EQ(first->firstLineHeadIndent, 76);
    EXPECT_DOUBLE_EQ(first->tailIndent, 5);
    EXPECT_DOUBLE_EQ(first->paragraphSpacingBefore, 12);
    EXPECT_DOUBLE_EQ(first->paragraphSpacing, 8);
    const ParagraphStyle* quote = paragraphOf(*s, "乙");
    EXPECT_DOUBLE_EQ(quote->headIndent, 80);
    ASSERT_EQ(first->textBlocks.size(), 1u);
    ASSERT_EQ(quote->textBlocks.size(), 1u);
    EXPECT_EQ(first->textBlocks[0], quote->textBlocks[0]);
    EXPECT_EQ(first->textBlocks[0]->backgroundColor->hexString(), "#eeeeee");
}

TEST(HtmlConversion, FlushCallbackSeesElementsAndCanChangeTheirDisplay) {
    auto options = readerOptions(1.0);
    std::vector<std::string> seen;
    // The callback runs once per element in document order, including html and body. Setting the
    // span to block breaks the line around 'b', and display none drops 'gone'. Only the img has an
    // attachment, and its font is the 20-point body size.
    options.elementFlushCallback = [&](HtmlElement& element) {
        seen.push_back(element.name());
        if (element.name() == "span") element.setDisplayStyle(DisplayStyle::Block);
        if (element.name() == "em") element.setDisplayStyle(DisplayStyle::None);
        if (element.name() == "img") {
            EXPECT_EQ(element.textAttachment()->displaySize, (graphics::Size{5, 6}));
            EXPECT_DOUBLE_EQ(element.fontDescriptor().pointSize, 20);
        } else {
            EXPECT_EQ(element.textAttachment(), nullptr);
        }
    };
    auto s = convert("<p>a<span>b</span>c<em>gone</em><img width='5' height='6' src='i.png'/></p>",
                     options);
    // The image was not promoted here, so it stays inline after 'c'.
    EXPECT_EQ(s->string(), std::string("a\nb\nc") + kObjectReplacementUtf8 + "\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"html", "body", "p", "span", "em", "img"}));
}

namespace {

// The runs of a string as (text, bold) pairs.
std::vector<std::pair<std::string, bool>> boldRuns(const AttributedString& s) {
    std::vector<std::pair<std::string, bool>> runs;
    for (const auto& run : s.runs())
        runs.emplace_back(s.string().substr(run.byteStart, run.byteLength),
                          run.attributes.font.bold);
    return runs;
}

}  // namespace

TEST(HtmlConversion, SpacesBetweenWordsTakeTheAttributesOfTheTextBeforeThem) {
    using Runs = std::vector<std::pair<std::string, bool>>;
    // The space between words goes to the run before it. In 'a <b> b </b> c', the space after 'a'
    // stays plain, the space after 'b' is bold, and the bold run's leading space collapses away.
    // Inside <pre>, \r\n becomes the line separator and a lone \r is dropped.
    const std::pair<const char*, Runs> cases[] = {
        {"<p>a <b> b </b> c</p>", {{"a ", false}, {"b ", true}, {"c\n", false}}},
        {"<p>x  y\t\nz<b> v  w </b></p>", {{"x y z", false}, {" v w\n", true}}},
        {"<p><b>一 二</b>三 四 </p>", {{"一 二", true}, {"三 四\n", false}}},
        {"<pre>a\r\nb\rc</pre>", {{std::string("a") + kLineSeparatorUtf8 + "bc\n", false}}},
    };
    for (const auto& [html, runs] : cases) {
        auto s = convert(html);
        ASSERT_TRUE(s) << html;
        EXPECT_EQ(boldRuns(*s), runs) << html;
    }
}

TEST(HtmlConversion, ElementsOfOneKindAreStyledByWhereTheyStandAndTheirOwnAttributes) {
    auto s = convert(
        "<html><head><STYLE>div.note p { color: #ff0000 } div > p.x { font-weight: bold }"
        ".note .note span { font-style: italic }</STYLE></head><body>"
        "<div class='note'><p>甲</p></div><p>乙</p>"
        "<div><p class='x'>丙</p><section><p class='x'>丁</p></section></div>"
        "<div class='note'><div class='note'><span>戊</span></div><span>己</span></div>"
        "<p style='font-size: 30px'>庚</p><p>辛</p>"
        "<p lang='ja'>壬</p><p lang='zh-TW'>癸</p><p>子</p>"
        "<p>见<a href='ch2.html'>链接</a>后</p>"
        "<style>p.late { text-align: center }</style><p class='late'>丑</p></body></html>");
    ASSERT_TRUE(s);
    // '丁' lies inside a section, so 'div > p.x' misses it. '己' sits inside only one .note, so
    // '.note .note span' misses it. The upper-case STYLE element applies, and so does a style
    // element met late in the body for the paragraphs after it.
    auto color = [&](const char* text) {
        const TextAttributes* a = attributesOf(*s, text);
        return a && a->color ? a->color->hexString() : std::string("none");
    };
    EXPECT_EQ(color("甲"), "#ff0000");
    EXPECT_EQ(color("乙"), "none");
    EXPECT_TRUE(attributesOf(*s, "丙")->font.bold);
    EXPECT_FALSE(attributesOf(*s, "丁")->font.bold);
    EXPECT_TRUE(attributesOf(*s, "戊")->font.italic);
    EXPECT_FALSE(attributesOf(*s, "己")->font.italic);
    EXPECT_DOUBLE_EQ(attributesOf(*s, "庚")->font.pointSize, 30);
    // The 30px size stays with its own paragraph; the next paragraph keeps the 20-point body size.
    EXPECT_DOUBLE_EQ(attributesOf(*s, "辛")->font.pointSize, 20);
    // The lang value is lower-cased, so 'zh-TW' becomes 'zh-tw'. Paragraphs without one take
    // 'zh-cn' under these options.
    EXPECT_EQ(attributesOf(*s, "壬")->language, "ja");
    EXPECT_EQ(attributesOf(*s, "癸")->language, "zh-tw");
    EXPECT_EQ(attributesOf(*s, "子")->language, "zh-cn");
    EXPECT_FALSE(attributesOf(*s, "见")->link);
    EXPECT_TRUE(attributesOf(*s, "链接")->link);
    EXPECT_FALSE(attributesOf(*s, "后")->link);
    EXPECT_EQ(paragraphOf(*s, "丑")->alignment, TextAlignment::Center);
}

TEST(HtmlConversion, AChangedBookSheetIsReadAgain) {
    testsupport::TempDir dir;
    auto options = readerOptions(1.0, dir.str());
    options.styleSheetPath = (dir.path() / "book.css").string();
    // The same file is rewritten before each conversion. Going back to blue after green shows that
    // a sheet read for one conversion is not kept once the file has changed.
    for (const char* colour : {"#0000ff", "#00ff00", "#0000ff"}) {
        testsupport::writeFile(dir.path() / "book.css",
                               std::string("p { color: ") + colour + "; }");
        auto s = convert("<p>文</p>", options);
        ASSERT_TRUE(s && attributesOf(*s, "文")->color);
        EXPECT_EQ(attributesOf(*s, "文")->color->hexString(), colour);
    }
}

namespace {

// Numbers the blocks, tables and kept-together groups of one string as they
// are met: two strings share them alike where the numbers agree.
struct Identities {
    std::map<const void*, std::size_t> ids;
    // Numbers each pointer in the order it is first met, and null gives -1. Meeting p, q, p gives
    // 0, 1, 0, so two strings whose objects are shared in the same pattern produce equal numbers.
    long of(const void* p) {
        return p ? static_cast<long>(ids.emplace(p, ids.size()).first->second) : -1;
    }
};

// Shared pointers are compared by their identity numbers, and tables are also compared by content.
// Copies with those pointers cleared are then compared with == for every other field.
bool sameStyle(const ParagraphStyle* x, const ParagraphStyle* y, Identities& ix, Identities& iy) {
    // Both null counts as equal; only one null is a difference.
    if (!x || !y) return !x && !y;
    if (ix.of(x->keepTogether.get()) != iy.of(y->keepTogether.get()) ||
        ix.of(x->table.get()) != iy.of(y->table.get()) ||
        x->textBlocks.size() != y->textBlocks.size())
        return false;
    if (x->table && y->table) {
        const TextTable& a = *x->table;
        const TextTable& b = *y->table;
        if (a.rows.size() != b.rows.size() || a.borders != b.borders ||
            a.holdsAttachment != b.holdsAttachment || a.cellPadding != b.cellPadding ||
            a.start != b.start || a.end != b.end)
            return false;
        for (std::size_t r = 0; r < a.rows.size(); ++r)
            if (a.rows[r].cells != b.rows[r].cells) return false;
    }
    for (std::size_t k = 0; k < x->textBlocks.size(); ++k) {
        if (ix.of(x->textBlocks[k].get()) != iy.of(y->textBlocks[k].get()) ||
            x->textBlocks[k]->backgroundColor != y->textBlocks[k]->backgroundColor)
            return false;
    }
    // The pointer fields were already checked above, so they are cleared in the copies to keep ==
    // from comparing them by address.
    ParagraphStyle a = *x, b = *y;
    a.keepTogether = b.keepTogether = nullptr;
    a.table = b.table = nullptr;
    a.textBlocks.clear();
    b.textBlocks.clear();
    return a == b;
}

// Where two conversions differ, described; empty where they agree.
std::string conversionDifference(const AttributedString& a, const AttributedString& b) {
    // Reports only the first difference found: the text first, then the run count, then the first
    // run that differs.
    if (a.string() != b.string())
        return "text \"" + a.string() + "\" against \"" + b.string() + "\"";
    if (a.runs().size() != b.runs().size())
        return std::to_string(a.runs().size()) + " runs against " + std::to_string(b.runs().size());
    // One numbering per string lasts the whole comparison, so a block shared by runs far apart
    // must be shared in the same way in both strings.
    Identities ia, ib;
    for (std::size_t i = 0; i < a.runs().size(); ++i) {
        const auto& x = a.runs()[i];
        const auto& y = b.runs()[i];
        TextAttributes ax = x.attributes, ay = y.attributes;
        // paragraphStyle is cleared in the copies so that == does not compare it by pointer.
        // sameStyle compares it instead, using the numbering kept across all runs.
        ax.paragraphStyle = ay.paragraphStyle = nullptr;
        if (x.byteStart != y.byteStart || x.byteLength != y.byteLength || !(ax == ay) ||
            !sameStyle(x.attributes.paragraphStyle.get(), y.attributes.paragraphStyle.get(), ia,
                       ib))
            return "run " + std::to_string(i) + " at byte " + std::to_string(x.byteStart) + ": \"" +
                   a.string().substr(x.byteStart, x.byteLength) + "\"";
    }
    return "";
}

}  // namespace

// Chapters that are well-formed XHTML are read by the XML parser where it
// gives the tree the HTML parser would: whichever parser reads each of
// these, with a byte-order mark or without, the text and its attributes are
// those of the HTML parser's reading, for plain chapters and for the markup
// the two read otherwise.
TEST(HtmlConversion, XhtmlReadsAsTheHtmlParserReadsIt) {
    // A full XHTML head goes before each body, with the declaration, doctype, namespaces and
    // xml:lang, so that the XML parser may take the chapter.
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML "
        "1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html "
        "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
        "xml:lang=\"zh-CN\">\n<head><title>第一章</title>\n<meta charset=\"utf-8\"/></head>\n";
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"a plain chapter",
         "<body>\n<h1 id=\"c1\" epub:type=\"title\">第一章 &amp; 序</h1>\n<p class=\"a\n b\">正文"
         "<b>粗</b><i>斜</i><code>x &lt; y</code>，<a href=\"#c1\">链接</a>&#160;&#x4E2D;<br/>"
         "下一行</p>\n<!-- a comment -->\n<ul><li>一<ul><li>二</li></ul></li><li>三</li></ul>\n"
         "<pre>line one\n  line two</pre>\n<p lang=\"ja\" xml:lang=\"zh-TW\">語言</p>\n"
         "<p xml:lang=\"ja\">日本語</p>\n</body>"},
        {"a paragraph holding a block", "<body><p>前<div>块</div>后</p></body>"},
        {"a paragraph holding a list", "<body><p>前<ul><li>项</li></ul>后</p></body>"},
        {"a list item holding a list item", "<body><ul><li>一<li>二</li></li></ul></body>"},
        {"a paragraph inside bold text", "<body><b>粗<p>段</p>尾</b></body>"},
        {"a paragraph holding a paragraph", "<body><p>外<p>内</p>外</p></body>"},
        {"a table inside a link",
         "<body><a href=\"#x\">链<table><tr><td>格</td></tr></table></a></body>"},
        {"HTML's character names",
         "<body><p title=\"a&nbsp;b\">空&nbsp;格&mdash;&hellip;&ldquo;引&rdquo;&copy;&eacute;</p>"
         "</body>"},
        {"a name HTML does not know", "<body><p>前&foo;后</p></body>"},
        {"a character name without its semicolon", "<body><p>前&nbsp 后</p></body>"},
        {"an escaped character name", "<body><p>&amp;nbsp;</p></body>"},
        {"an apostrophe entity", "<body><p>it&apos;s</p></body>"},
        {"carriage returns", "<body><pre>一\r\n二\r\n三\r四</pre><p>五\r\n六\r七</p></body>"},
        {"a CDATA section", "<body><p>前<![CDATA[<b>x</b>]]>后</p></body>"},
        {"an end tag of a line break", "<body><p>一<br></br>二</p></body>"},
        {"upper-case names", "<body><P>大写</P><P>段落</P><p>一<BR/>二</p></body>"},
        {"prefixed elements",
         "<body><h:p xmlns:h=\"http://www.w3.org/1999/xhtml\">一</h:p>"
         "<h:p xmlns:h=\"http://www.w3.org/1999/xhtml\">二</h:p></body>"},
        {"a style element",
         "<body><style>p &gt; b { font-weight: normal }</style><p><b>x</b></p></body>"},
        {"text in the html element", "<body><p>正文</p></body>\n尾"},
        {"elements beside the body",
         "<div>前</div><body style=\"font-size: 30px\"><p>正文</p>"
         "</body><div>后</div>"},
        {"an undeclared prefix", "<body><p ops:type=\"x\">前缀</p></body>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Alone, and led by a byte-order mark as some books' files are.
        for (const std::string lead : {"", "\xEF\xBB\xBF"}) {
            const std::string chapter = lead + head + c.body + "\n</html>\n";
            HtmlConversionOptions options = readerOptions(1.0);
            auto read = attributedStringFromHtml(chapter, options);
            // readAsHtml makes the second conversion use the HTML parser, so it is the reference.
            // The first conversion may be read by either parser.
            options.readAsHtml = true;
            auto asHtml = attributedStringFromHtml(chapter, options);
            ASSERT_TRUE(read && asHtml);
            // A non-empty reference keeps the comparison from passing when both readings produce
            // nothing.
            EXPECT_FALSE(asHtml->string().empty());
            // lead.size() is 0 or 3, which tells which of the two leads failed.
            EXPECT_EQ(conversionDifference(*read, *asHtml), "") << lead.size() << " bytes before";
        }
    }
}
