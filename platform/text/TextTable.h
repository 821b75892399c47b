#pragma once
// A table of styled text. Each row is one paragraph of the string whose
// cells are separated by tab characters (a cell's own line breaks are line
// separators); the rows' paragraph styles point to the table. Where the table
// fits the page it is laid out as a grid, one line per row; where it does not,
// its rows are set as ordinary paragraphs.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/text/ParagraphStyle.h"

namespace text {

struct TextTable {
    struct Row {
        std::vector<TextAlignment> cells;  // the alignment of each cell's text
    };
    std::vector<Row> rows;
    bool borders = false;
    // A picture in a cell: the table is set as paragraphs.
    bool holdsAttachment = false;
    // Room between a cell's edge and its text, in points.
    double cellPadding = 4;
    // The UTF-16 range of the string that holds the table's rows.
    std::size_t start = 0;
    std::size_t end = 0;
};

// A table laid out in a box of one size, shared by the lines of its rows.
struct TableGeometry {
    bool grid = false;  // false: the rows are set as paragraphs
    std::vector<double> columnX;  // left edges, from the frame's left edge
    std::vector<double> columnWidths;
    std::vector<double> rowHeights;  // by row
    double padding = 0;
    bool borders = false;

    double width() const;
};

}  // namespace text
