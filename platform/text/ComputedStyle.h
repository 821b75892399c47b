#pragma once
// The style of one HTML element after the cascade: inherited properties come
// from the parent, the element's declarations are applied on top.

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/text/CssStyleSheet.h"
#include "platform/text/ParagraphStyle.h"

namespace text {

enum class DisplayStyle {
    Inline,
    Block,
    ListItem,
    InlineBlock,
    Table,
    TableRowGroup,
    TableRow,
    TableCell,
    None,
};

enum class WhiteSpace { Normal, NoWrap, Pre, PreWrap, PreLine };
enum class VerticalAlign { Baseline, Sub, Super };

struct BoxEdges {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
};

struct ComputedStyle {
    // Not inherited.
    DisplayStyle display = DisplayStyle::Inline;
    std::optional<graphics::Color> backgroundColor;
    BoxEdges margin;
    BoxEdges padding;
    VerticalAlign verticalAlign = VerticalAlign::Baseline;
    bool breakInsideAvoid = false;
    bool breakAfterAvoid = false;
    bool bordered = false;  // a visible border on some side

    // Inherited.
    std::string fontFamily;
    double fontSize = 20;
    bool bold = false;
    bool italic = false;
    std::optional<graphics::Color> color;
    TextAlignment textAlign = TextAlignment::Natural;
    std::optional<double> textIndent;  // absent: no CSS has set it
    double lineHeightFactor = 0;       // of the font size; 0: not set
    double lineHeightAbsolute = 0;     // points; 0: not set
    bool underline = false;
    WhiteSpace whiteSpace = WhiteSpace::Normal;
    std::string language;  // a CJK language tag (see TextLanguage.h)

    // The style a child starts from: the inherited properties only.
    ComputedStyle inheritedByChild() const;
    // Applies declarations in order (the last wins). Font sizes in absolute
    // units are multiplied by the text scale; `baseFontSize` is the size
    // of the keyword "medium".
    void apply(const std::vector<const CssDeclaration*>& declarations, double textScale,
               double baseFontSize, const ComputedStyle& parent);

    bool isBlockLevel() const;
    double lineHeight() const;  // the least line height in points, 0 for normal
};

}  // namespace text
