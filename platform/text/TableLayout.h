#pragma once
// Lays tables out as grids: columns sized to their content, each cell's text
// wrapped inside its column, one line per row. Drawing sets each cell again
// from the same measures.

#include <cairo.h>

#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/TextTable.h"

namespace text {

class LayoutFrame;
struct LayoutLine;

// The cells of a row paragraph, without their tab separators.
std::vector<ParagraphSpan> tableCells(const AttributedString& string, const ParagraphSpan& row);

// The columns and rows of a table in a box, from its row paragraphs (the
// spans whose style points to the table, in order); `left` and `right` are
// the rows' indents. Not a grid when the columns cannot fit side by side, a
// row would be taller than the box, or a cell holds a picture.
std::shared_ptr<const TableGeometry> layOutTable(const AttributedString& string,
                                                 const TextTable& table,
                                                 const std::vector<ParagraphSpan>& rows,
                                                 graphics::Size box, double left, double right);

// A grid row as the one line of its paragraph.
ParagraphLines tableRowLines(const ParagraphSpan& row, const ParagraphStyle& style,
                             std::shared_ptr<const TableGeometry> geometry);

void drawTableRow(cairo_t* context, const LayoutFrame& frame, const LayoutLine& line);

}  // namespace text
