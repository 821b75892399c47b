/*
 * Turns CSS declarations into the fields of a ComputedStyle. apply resolves font-size first, then
 * sends every other declaration through applyOne, which picks a small parser for each property.
 * Lengths are read with strtod from a lower-cased copy, and whatever text follows the number
 * becomes the unit. A value that does not parse leaves its field unchanged, with a few noted
 * exceptions. inheritedByChild copies only the inherited group into a fresh style, so the
 * per-element fields of a child start again from their defaults.
 */
#include "platform/text/ComputedStyle.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/text/AsciiCase.h"
#include "platform/text/CssColor.h"

namespace text {

namespace {

// Splits at whitespace but keeps a parenthesised group whole, so "1px rgb(0, 0, 0)" gives "1px"
// and "rgb(0, 0, 0)". Runs of spaces produce no empty words.
std::vector<std::string> words(std::string_view value) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < value.size()) {
        while (pos < value.size() && std::isspace(static_cast<unsigned char>(value[pos]))) ++pos;
        std::size_t start = pos;
        int depth = 0;
        while (pos < value.size() &&
               (depth > 0 || !std::isspace(static_cast<unsigned char>(value[pos])))) {
            if (value[pos] == '(') ++depth;
            if (value[pos] == ')') --depth;
            ++pos;
        }
        if (pos > start) out.emplace_back(value.substr(start, pos - start));
    }
    return out;
}

struct Length {
    double value = 0;
    std::string unit;  // lower case; empty for a bare number
};

// The unit is everything after the number, trailing text included. "1.5EM" gives {1.5, "em"},
// while "12 px" gives the unit " px", which no caller accepts. Text without a leading number, or
// with an infinite number, gives nothing.
std::optional<Length> parseLength(std::string_view text) {
    std::string s = asciiLowered(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v)) return std::nullopt;
    return Length{v, std::string(end)};
}

// A length in points for box properties (margins, paddings, indents):
// em against the element's own font size, percentages taken as nothing since
// the containing width is not known while converting.
std::optional<double> boxLength(std::string_view text, double fontSize) {
    auto length = parseLength(text);
    if (!length) return std::nullopt;
    const std::string& u = length->unit;
    // A px value and a bare number are returned unchanged, and pt is scaled by 4/3. rem uses a
    // fixed 20 instead of any root style. As worked examples, "2em" at font size 16 gives 32, and
    // "2.54cm" gives 96.
    if (u == "px" || u.empty()) return length->value;
    if (u == "pt") return length->value * 4.0 / 3.0;
    if (u == "em") return length->value * fontSize;
    if (u == "ex") return length->value * fontSize / 2;
    if (u == "rem") return length->value * 20.0;
    if (u == "in") return length->value * 96.0;
    if (u == "cm") return length->value * 96.0 / 2.54;
    if (u == "mm") return length->value * 96.0 / 25.4;
    if (u == "%") return 0.0;
    return std::nullopt;
}

// Keywords scale `base`. smaller and larger divide or multiply the parent's size by 1.2. px and pt
// are multiplied by `scale`, em and % are taken against the parent, and rem against the base. With
// base 20, "large" gives 22.5. With parent 20, "150%" gives 30. With scale 1.5, "12pt" gives 24. A
// bare number and any negative length give nothing.
std::optional<double> fontSizeValue(std::string_view text, double scale, double base,
                                    double parent) {
    std::string v = asciiLowered(text);
    static const std::pair<const char*, double> kKeywords[] = {
        {"xx-small", 9.0 / 16}, {"x-small", 10.0 / 16}, {"small", 13.0 / 16}, {"medium", 1.0},
        {"large", 18.0 / 16},   {"x-large", 1.5},       {"xx-large", 2.0},
    };
    for (const auto& [name, factor] : kKeywords) {
        if (v == name) return base * factor;
    }
    if (v == "smaller") return parent / 1.2;
    if (v == "larger") return parent * 1.2;
    auto length = parseLength(v);
    if (!length || length->value < 0) return std::nullopt;
    const std::string& u = length->unit;
    if (u == "px") return length->value * scale;
    if (u == "pt") return length->value * 4.0 / 3.0 * scale;
    if (u == "em") return length->value * parent;
    if (u == "rem") return length->value * base;
    if (u == "%") return length->value * parent / 100.0;
    return std::nullopt;
}

// inline-table counts as InlineBlock, and table-caption, flex and grid as Block. An unknown value
// gives nothing, so the display stays as it was.
std::optional<DisplayStyle> displayValue(const std::string& v) {
    if (v == "inline") return DisplayStyle::Inline;
    if (v == "block") return DisplayStyle::Block;
    if (v == "none") return DisplayStyle::None;
    if (v == "list-item") return DisplayStyle::ListItem;
    if (v == "inline-block" || v == "inline-table") return DisplayStyle::InlineBlock;
    if (v == "table") return DisplayStyle::Table;
    if (v == "table-row") return DisplayStyle::TableRow;
    if (v == "table-cell") return DisplayStyle::TableCell;
    if (v == "table-row-group" || v == "table-header-group" || v == "table-footer-group") {
        return DisplayStyle::TableRowGroup;
    }
    if (v == "table-caption" || v == "flex" || v == "grid") return DisplayStyle::Block;
    return std::nullopt;
}

// Cuts at commas, trims spaces and quotes from both ends of each name and rejoins the names with
// bare commas. For example, ` "Noto Serif", 'A B' , serif` becomes `Noto Serif,A B,serif`. Testing
// `<=` lets the piece after the last comma be read. Empty pieces are dropped, so empty input gives
// "".
std::string familyList(std::string_view value) {
    std::string out;
    std::size_t start = 0;
    while (start <= value.size()) {
        auto comma = value.find(',', start);
        if (comma == std::string_view::npos) comma = value.size();
        std::string_view name = value.substr(start, comma - start);
        while (!name.empty() && (std::isspace(static_cast<unsigned char>(name.front())) ||
                                 name.front() == '"' || name.front() == '\''))
            name.remove_prefix(1);
        while (!name.empty() && (std::isspace(static_cast<unsigned char>(name.back())) ||
                                 name.back() == '"' || name.back() == '\''))
            name.remove_suffix(1);
        if (!name.empty()) {
            if (!out.empty()) out += ',';
            out += name;
        }
        start = comma + 1;
    }
    return out;
}

// The four sides of a margin or padding shorthand.
void applyBoxShorthand(BoxEdges& edges, std::string_view value, double fontSize) {
    // A single word that is neither auto nor a length drops the whole declaration and leaves the
    // edges untouched. auto counts as 0.
    std::vector<double> v;
    for (const auto& word : words(value)) {
        if (asciiLowered(word) == "auto") {
            v.push_back(0);
        } else if (auto length = boxLength(word, fontSize)) {
            v.push_back(*length);
        } else {
            return;
        }
    }
    if (v.empty() || v.size() > 4) return;
    // These follow the CSS order top, right, bottom, left, with missing sides copied from their
    // opposite. At font size 10, "1em 2px" gives {10, 2, 10, 2}.
    if (v.size() == 1) edges = {v[0], v[0], v[0], v[0]};
    if (v.size() == 2) edges = {v[0], v[1], v[0], v[1]};
    if (v.size() == 3) edges = {v[0], v[1], v[2], v[1]};
    if (v.size() == 4) edges = {v[0], v[1], v[2], v[3]};
}

bool applyBoxSide(BoxEdges& edges, const std::string& side, std::string_view value,
                  double fontSize) {
    // Returns false only for an unknown side. An unparsable value still returns true and changes
    // nothing.
    double* target = side == "top"      ? &edges.top
                     : side == "right"  ? &edges.right
                     : side == "bottom" ? &edges.bottom
                     : side == "left"   ? &edges.left
                                        : nullptr;
    if (!target) return false;
    if (asciiLowered(value) == "auto") {
        *target = 0;
    } else if (auto length = boxLength(value, fontSize)) {
        *target = *length;
    }
    return true;
}

void applyLineHeight(ComputedStyle& style, std::string_view value) {
    std::string v = asciiLowered(value);
    if (v == "normal") {
        // normal clears both fields, so lineHeight() then returns 0.
        style.lineHeightFactor = style.lineHeightAbsolute = 0;
        return;
    }
    auto length = parseLength(v);
    // Zero, negative and unparsable heights are ignored. After any accepted value, exactly one of
    // the two fields is non-zero.
    if (!length || length->value <= 0) return;
    // Relative heights stay relative so that each paragraph's own font size
    // sets its spacing: a heading under a body rule of "1.2em" keeps room.
    if (length->unit.empty() || length->unit == "em") {
        style.lineHeightFactor = length->value;
        style.lineHeightAbsolute = 0;
    } else if (length->unit == "%") {
        style.lineHeightFactor = length->value / 100.0;
        style.lineHeightAbsolute = 0;
    } else if (auto points = boxLength(v, style.fontSize)) {
        style.lineHeightAbsolute = *points;
        style.lineHeightFactor = 0;
    }
}

void applyTextDecoration(ComputedStyle& style, std::string_view value) {
    for (const auto& word : words(asciiLowered(value))) {
        // Only underline is tracked, and words are taken in order, so "none underline" ends
        // underlined. line-through and overline leave the flag as it is.
        if (word == "underline") style.underline = true;
        if (word == "none") style.underline = false;
    }
}

void applyBackground(ComputedStyle& style, std::string_view value) {
    // The first word that reads as a colour sets the background. A value with no colour, such as
    // "none", leaves it unchanged.
    for (const auto& word : words(value)) {
        if (auto color = cssColor(word)) {
            style.backgroundColor = color;
            return;
        }
    }
}

void applyOne(ComputedStyle& style, const CssDeclaration& d) {
    const std::string& p = d.property;
    // Values are compared lower-cased, but the property name is compared as given.
    std::string v = asciiLowered(d.value);
    if (p == "font-family") {
        // The family list is built from the original value, so font names keep their case.
        std::string family = familyList(d.value);
        if (!family.empty() && v != "inherit") style.fontFamily = family;
    } else if (p == "font-weight") {
        // bolder and lighter are treated as absolute. A numeric weight is bold from 600 up, read
        // by atoi from its leading digits: "700" is bold and "550" is not.
        if (v == "bold" || v == "bolder")
            style.bold = true;
        else if (v == "normal" || v == "lighter")
            style.bold = false;
        else if (std::isdigit(static_cast<unsigned char>(v.empty() ? 'x' : v[0])))
            style.bold = std::atoi(v.c_str()) >= 600;
    } else if (p == "font-style") {
        if (v == "italic" || v == "oblique")
            style.italic = true;
        else if (v == "normal")
            style.italic = false;
    } else if (p == "color") {
        if (auto c = cssColor(v)) style.color = c;
    } else if (p == "background-color") {
        // A colour with zero alpha, such as "transparent", clears the background instead of
        // storing it.
        if (auto c = cssColor(v)) style.backgroundColor = c->a > 0 ? c : std::nullopt;
    } else if (p == "background") {
        applyBackground(style, v);
    } else if (p == "text-align") {
        // "end" and other values leave the alignment unchanged.
        if (v == "left")
            style.textAlign = TextAlignment::Left;
        else if (v == "right")
            style.textAlign = TextAlignment::Right;
        else if (v == "center")
            style.textAlign = TextAlignment::Center;
        else if (v == "justify")
            style.textAlign = TextAlignment::Justified;
        else if (v == "start" || v == "auto")
            style.textAlign = TextAlignment::Natural;
    } else if (p == "text-indent") {
        if (auto length = boxLength(v, style.fontSize)) style.textIndent = *length;
    } else if (p == "margin") {
        applyBoxShorthand(style.margin, v, style.fontSize);
    } else if (p == "padding") {
        applyBoxShorthand(style.padding, v, style.fontSize);
    } else if (p.rfind("margin-", 0) == 0) {
        applyBoxSide(style.margin, p.substr(7), v, style.fontSize);
    } else if (p.rfind("padding-", 0) == 0) {
        applyBoxSide(style.padding, p.substr(8), v, style.fontSize);
    } else if (p == "line-height") {
        applyLineHeight(style, v);
    } else if (p == "text-decoration" || p == "text-decoration-line") {
        applyTextDecoration(style, v);
    } else if (p == "display") {
        if (auto display = displayValue(v)) style.display = *display;
    } else if (p == "white-space") {
        if (v == "normal")
            style.whiteSpace = WhiteSpace::Normal;
        else if (v == "nowrap")
            style.whiteSpace = WhiteSpace::NoWrap;
        else if (v == "pre")
            style.whiteSpace = WhiteSpace::Pre;
        else if (v == "pre-wrap")
            style.whiteSpace = WhiteSpace::PreWrap;
        else if (v == "pre-line")
            style.whiteSpace = WhiteSpace::PreLine;
    } else if (p == "border" || p == "border-style" || p == "border-width") {
        // A value of "1px solid red" or "thin" sets a border. A value that mentions none or
        // hidden, is empty, or starts with '0' (such as "0 solid") clears it. Only these three
        // properties are read.
        style.bordered = v.find("none") == std::string::npos &&
                         v.find("hidden") == std::string::npos && !v.empty() && v[0] != '0';
    } else if (p == "page-break-inside" || p == "break-inside") {
        // Any value other than avoid or avoid-page resets the flag.
        style.breakInsideAvoid = v == "avoid" || v == "avoid-page";
    } else if (p == "page-break-after" || p == "break-after") {
        style.breakAfterAvoid = v == "avoid" || v == "avoid-page";
    } else if (p == "vertical-align") {
        if (v == "sub")
            style.verticalAlign = VerticalAlign::Sub;
        else if (v == "super")
            style.verticalAlign = VerticalAlign::Super;
        else if (v == "baseline")
            style.verticalAlign = VerticalAlign::Baseline;
    }
}

}  // namespace

ComputedStyle ComputedStyle::inheritedByChild() const {
    // Starting from a default style returns display, margins, padding, background, vertical-align,
    // the break flags and bordered to their defaults.
    ComputedStyle child;
    child.fontFamily = fontFamily;
    child.fontSize = fontSize;
    child.bold = bold;
    child.italic = italic;
    child.color = color;
    child.textAlign = textAlign;
    child.textIndent = textIndent;
    child.lineHeightFactor = lineHeightFactor;
    child.lineHeightAbsolute = lineHeightAbsolute;
    child.underline = underline;
    child.whiteSpace = whiteSpace;
    child.language = language;
    return child;
}

void ComputedStyle::apply(const std::vector<const CssDeclaration*>& declarations, double textScale,
                          double baseFontSize, const ComputedStyle& parent) {
    // The font size first: em lengths of the other properties depend on it.
    for (const CssDeclaration* d : declarations) {
        // Each font-size that parses overwrites the last. em and % here use the parent's size,
        // while em in the second pass uses the size just set. With parent 20, "margin: 1em;
        // font-size: 1.5em" gives a font size of 30 and margins of 30.
        if (d->property == "font-size") {
            if (auto size = fontSizeValue(d->value, textScale, baseFontSize, parent.fontSize)) {
                fontSize = *size;
            }
        }
    }
    for (const CssDeclaration* d : declarations) {
        if (d->property != "font-size") applyOne(*this, *d);
    }
}

bool ComputedStyle::isBlockLevel() const {
    // Block, ListItem, Table, TableRowGroup and TableRow count as block level. Table cells and
    // hidden elements do not.
    return display != DisplayStyle::Inline && display != DisplayStyle::InlineBlock &&
           display != DisplayStyle::TableCell && display != DisplayStyle::None;
}

double ComputedStyle::lineHeight() const {
    // An absolute height wins. Otherwise the factor is scaled by the font size: 1.5 at size 20
    // gives 30. It is 0 when neither is set.
    if (lineHeightAbsolute > 0) return lineHeightAbsolute;
    return lineHeightFactor * fontSize;
}

}  // namespace text
