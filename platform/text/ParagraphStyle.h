#pragma once
// Paragraph-level styling: how a paragraph's lines are indented, aligned and
// spaced, and which text blocks (boxes with a background) enclose it.

#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Color.h"

namespace text {

enum class TextAlignment { Natural, Left, Right, Center, Justified };

// A block element that draws a background behind its paragraphs. Identity
// matters: the paragraphs of one block share one object.
struct TextBlock {
    std::optional<graphics::Color> backgroundColor;
};

struct TextTable;

// The paragraphs of a block that a page break should not split (CSS
// "page-break-inside: avoid"). Identity matters, as for TextBlock.
struct KeepTogether {};

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    // Distances from the left edge of the frame: of the first line, and of
    // the other lines; from the right edge for the tail indent.
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0;
    double paragraphSpacingBefore = 0;
    double paragraphSpacing = 0;  // after the paragraph
    // The least height of each line; 0 leaves lines at their natural height.
    double lineHeight = 0;
    double defaultTabInterval = 36;
    // Tab stops before the default ones, from the left edge of the frame,
    // ascending.
    std::vector<double> tabStops;
    // Outermost first.
    std::vector<std::shared_ptr<const TextBlock>> textBlocks;
    // A page should not end after this paragraph (a heading; CSS
    // "page-break-after: avoid"), nor inside the block it belongs to.
    bool keepWithNext = false;
    std::shared_ptr<const KeepTogether> keepTogether;
    // A row of a table (see TextTable.h): the table and the row's index.
    std::shared_ptr<const TextTable> table;
    std::size_t tableRow = 0;

    bool operator==(const ParagraphStyle&) const = default;
};

}  // namespace text
