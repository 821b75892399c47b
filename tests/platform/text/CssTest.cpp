/*
 * Unit tests for the CSS layer: selectors matched against a fixed five-element ancestor chain, the
 * cascade order of declarations from one sheet or merged sheets, computed styles from parsed
 * declarations, and colour parsing. Tree gives each element a pointer to its parent, so descendant
 * and child selectors can walk upward. The values and styleOf helpers turn sheet and style output
 * into plain values the tests compare.
 */
#include <gtest/gtest.h>

#include "platform/text/ComputedStyle.h"
#include "platform/text/CssColor.h"
#include "platform/text/CssStyleSheet.h"

using namespace text;

namespace {

// html > body.main > div#box.note.wide > p > a[href]
struct Tree {
    CssElement html{"html", "", "", false, nullptr};
    CssElement body{"body", "", "main", false, &html};
    // The double space in the class list still yields two classes, as the .wide.note case shows.
    CssElement div{"div", "box", "note  wide", false, &body};
    CssElement p{"p", "", "", false, &div};
    // Only a has the fourth argument set; in the cases, a:link matches a and p:link does not match
    // p.
    CssElement a{"a", "", "", true, &p};
};

// Returns the values in the order matchingDeclarations yields them, which the cascade tests show
// is lowest priority first.
std::vector<std::string> values(const CssStyleSheet& sheet, const CssElement& element) {
    std::vector<std::string> out;
    for (const auto* d : sheet.matchingDeclarations(element)) out.push_back(d->value);
    return out;
}

// Builds a parent of parentSize pixels, inherits from it, and applies the parsed declarations at
// the given scale, with 20 × scale as the size keywords such as medium resolve to; the pointers
// aim into parsed, which outlives apply.
ComputedStyle styleOf(const std::string& declarations, double scale = 1.0, double parentSize = 20) {
    ComputedStyle parent;
    parent.fontSize = parentSize;
    ComputedStyle style = parent.inheritedByChild();
    CssDeclarations parsed = CssStyleSheet::parseDeclarations(declarations);
    std::vector<const CssDeclaration*> pointers;
    for (const auto& d : parsed) pointers.push_back(&d);
    style.apply(pointers, scale, 20 * scale, parent);
    return style;
}

}  // namespace

TEST(CssSelector, MatchesTypeClassIdDescendantAndChild) {
    Tree t;
    const std::tuple<const char*, const CssElement*, bool> cases[] = {
        {"p", &t.p, true},
        {"P", &t.p, true},
        {"div", &t.p, false},
        {"*", &t.p, true},
        {".note", &t.div, true},
        {".wide.note", &t.div, true},
        {".note.missing", &t.div, false},
        {"div#box", &t.div, true},
        {"#other", &t.div, false},
        {"body p", &t.p, true},
        {"body > p", &t.p, false},
        {"div > p", &t.p, true},
        {"body > div p > a", &t.a, true},
        {"body.main .note a", &t.a, true},
        {"a:link", &t.a, true},
        {"p:link", &t.p, false},
        {"a:hover", &t.a, false},
        {"p + a", &t.a, false},
        {"a[href]", &t.a, false},
        {"p::first-line", &t.p, false},
    };
    for (const auto& [text, element, expected] : cases) {
        auto selector = CssSelector::parse(text);
        // A selector that fails to parse counts as not matching.
        bool matches = selector && selector->matches(*element);
        EXPECT_EQ(matches, expected) << text;
    }
}

TEST(CssStyleSheet, OrdersBySpecificityThenSourceOrderWithImportantLast) {
    Tree t;
    CssStyleSheet sheet = CssStyleSheet::parse(R"(
        /* comment { color: red } */
        #box p { color: id; }
        p { color: type-first !important; }
        div p { color: two-types; }
        .note p { color: class; }
        p { color: type-late; }
        @media print { p { color: media; } }
        @import url("x.css");
        p, h1 { color: grouped; }
        a:visited { color: link; }
        broken selector + { color: none; }
    )");
    // Ascending specificity: the two plain p rules in source order, then two types, class plus
    // type, and id plus type, with !important last; the @media print rule, @import, the
    // commented-out rule and the broken selector add nothing for p.
    EXPECT_EQ(values(sheet, t.p), (std::vector<std::string>{"type-late", "grouped", "two-types",
                                                            "class", "id", "type-first"}));
    // Only the a:visited rule applies to a.
    EXPECT_EQ(values(sheet, t.a), (std::vector<std::string>{"link"}));
}

TEST(CssStyleSheet, MergedSheetsComeAfterAndWinTies) {
    Tree t;
    CssStyleSheet sheet = CssStyleSheet::parse("p { color: base; } .note p { color: base-class; }");
    sheet.merge(CssStyleSheet::parse("p { color: book; }"));
    // The merged p rule ties with the base p rule on specificity and comes after it, so it ranks
    // higher; base-class still outranks both by specificity.
    EXPECT_EQ(values(sheet, t.p), (std::vector<std::string>{"base", "book", "base-class"}));
}

TEST(ComputedStyle, FontSizesScaleWithTheTextScale) {
    // Worked values: 12pt is 16px (12 × 4/3), and at scale 1.6 it is 25.6; em and % use the parent
    // size, 1.5 × 20 = 30; medium is 20 × scale; larger multiplies by 1.2 and smaller divides by
    // it; an unknown value keeps the inherited size.
    const std::tuple<const char*, double, double, double> cases[] = {
        // declaration, text scale, parent size, expected size
        {"font-size: 20px", 1.0, 20, 20},     {"font-size: 20px", 0.8, 16, 16},
        {"font-size: 12pt", 1.0, 20, 16},     {"font-size: 12pt", 1.6, 32, 25.6},
        {"font-size: 1.5em", 1.0, 20, 30},    {"font-size: 150%", 0.6, 12, 18},
        {"font-size: medium", 1.3, 10, 26},   {"font-size: x-large", 1.0, 10, 30},
        {"font-size: larger", 1.0, 20, 24},   {"font-size: smaller", 1.0, 24, 20},
        {"font-size: nonsense", 1.0, 20, 20},
    };
    for (const auto& [css, scale, parent, expected] : cases) {
        EXPECT_NEAR(styleOf(css, scale, parent).fontSize, expected, 1e-9) << css << " at " << scale;
    }
}

TEST(ComputedStyle, ReadsTheBoxTextAndDisplayProperties) {
    ComputedStyle s = styleOf(
        "font-size: 10px; margin: 1em 2px 3px; padding-left: 4pt; text-indent: 2em; line-height: "
        "1.5;"
        "font-weight: 700; font-style: italic; color: purple; background-color: #ff0; text-align: "
        "justify;"
        "text-decoration: underline; display: list-item; white-space: pre; vertical-align: super;"
        "font-family: 'Heiti SC', \"Times New Roman\", serif");
    // Three-value margin shorthand: 1em resolves against the element's own 10px, so top is 10, and
    // left copies right.
    EXPECT_DOUBLE_EQ(s.margin.top, 10);
    EXPECT_DOUBLE_EQ(s.margin.right, 2);
    EXPECT_DOUBLE_EQ(s.margin.bottom, 3);
    EXPECT_DOUBLE_EQ(s.margin.left, 2);
    // 4pt is 4 × 4/3 px.
    EXPECT_NEAR(s.padding.left, 16.0 / 3.0, 1e-9);
    EXPECT_EQ(s.textIndent, 20.0);
    // A unitless line-height multiplies the font size: 1.5 × 10 = 15.
    EXPECT_DOUBLE_EQ(s.lineHeight(), 15);
    EXPECT_TRUE(s.bold);
    EXPECT_TRUE(s.italic);
    EXPECT_EQ(s.color->hexString(), "#800080");
    EXPECT_EQ(s.backgroundColor->hexString(), "#ffff00");
    EXPECT_EQ(s.textAlign, TextAlignment::Justified);
    EXPECT_TRUE(s.underline);
    EXPECT_EQ(s.display, DisplayStyle::ListItem);
    EXPECT_EQ(s.whiteSpace, WhiteSpace::Pre);
    EXPECT_EQ(s.verticalAlign, VerticalAlign::Super);
    // Quotes are removed and the families are joined by commas without spaces.
    EXPECT_EQ(s.fontFamily, "Heiti SC,Times New Roman,serif");
    // Inherited properties pass to children; box properties do not.
    ComputedStyle child = s.inheritedByChild();
    EXPECT_EQ(child.textIndent, 20.0);
    // display goes back to Inline instead of inheriting ListItem.
    EXPECT_EQ(child.display, DisplayStyle::Inline);
    EXPECT_DOUBLE_EQ(child.margin.top, 0);
}

TEST(CssColor, ReadsNamesHexAndFunctions) {
    const std::pair<const char*, const char*> cases[] = {
        {"purple", "#800080"},
        {"PURPLE", "#800080"},
        {"rebeccapurple", "#663399"},
        {"#abc", "#aabbcc"},
        {"#0035C7", "#0035c7"},
        {"rgb(255, 0, 0)", "#ff0000"},
        {"rgba(0,128,0,0.5)", "#008000"},
        {"rgb(100%, 0%, 0%)", "#ff0000"},
    };
    // Short hex doubles each digit, uppercase hex comes out lowercase, and rgba's alpha is dropped
    // from the hex string.
    for (const auto& [css, hex] : cases) {
        auto color = cssColor(css);
        ASSERT_TRUE(color) << css;
        EXPECT_EQ(color->hexString(), hex) << css;
    }
    // Rejected inputs: an empty string, an unknown name, hex with the wrong number of digits,
    // non-hex digits, and rgb() with one argument.
    for (const char* bad : {"", "nocolor", "#12", "#ggg", "#11223344", "rgb(1)"})
        EXPECT_FALSE(cssColor(bad)) << bad;
    // cssNamedColor takes only names, so a hex form yields nothing.
    EXPECT_FALSE(cssNamedColor("#800080"));
}
