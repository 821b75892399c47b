/*
 * Sizes and draws a table whose rows are paragraphs and whose cells are split by tabs. layOutTable
 * sets each cell as a paragraph of its own, measuring it unwrapped and then broken at every break,
 * and picks column widths from those two measures. It then sets each cell again at its column's
 * width to find each row's height. tableRowLines turns a row into one line that carries this
 * geometry, and drawTableRow sets each cell a third time to paint it, with grey borders if the
 * table asks for them.
 */
#include "platform/text/TableLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <numeric>

#include "platform/text/LayoutFrame.h"

namespace text {

namespace {

// The text of a cell alone, set with the cell's alignment and no indents.
struct Cell {
    // Every attribute run of the copied text gets the same new style, so alignment comes from the
    // table and no indent shifts the cell; whole spans all of the copy from its start.
    Cell(const AttributedString& string, const ParagraphSpan& span, TextAlignment alignment) {
        auto style = std::make_shared<ParagraphStyle>();
        style->alignment = alignment;
        style->firstLineHeadIndent = 0;
        text = string.attributedSubstring({span.start, span.length})
                   .withAttributes([&](TextAttributes& a) { a.paragraphStyle = style; });
        whole = {0, text.length(), 0, text.string().size(), false};
    }
    AttributedString text;
    ParagraphSpan whole;
};

graphics::Size logicalSize(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)};
}

// Falls back to Natural where the text has more rows or cells than the table lists alignments for.
TextAlignment alignmentOf(const TextTable& table, std::size_t row, std::size_t cell) {
    if (row >= table.rows.size() || cell >= table.rows[row].cells.size())
        return TextAlignment::Natural;
    return table.rows[row].cells[cell];
}

std::size_t rowOf(const AttributedString& string, const ParagraphSpan& row) {
    const TextAttributes* attributes = string.attributesAt(row.start);
    return attributes && attributes->paragraphStyle ? attributes->paragraphStyle->tableRow : 0;
}

constexpr double kUnbounded = 1e6;

}  // namespace

double TableGeometry::width() const {
    return std::accumulate(columnWidths.begin(), columnWidths.end(), 0.0);
}

std::vector<ParagraphSpan> tableCells(const AttributedString& string, const ParagraphSpan& row) {
    std::vector<ParagraphSpan> cells;
    std::string_view text(string.string().data() + row.byteStart, row.byteLength);
    std::size_t byte = 0;
    std::size_t offset = row.start;
    while (true) {
        std::size_t tab = text.find('\t', byte);
        std::size_t end = tab == std::string_view::npos ? text.size() : tab;
        ParagraphSpan cell;
        cell.start = offset;
        cell.byteStart = row.byteStart + byte;
        cell.byteLength = end - byte;
        cell.length = string.utf16Offset(row.byteStart + end) - offset;
        cells.push_back(cell);
        if (tab == std::string_view::npos) break;
        byte = end + 1;
        offset = cell.start + cell.length + 1;
    }
    return cells;
}

std::shared_ptr<const TableGeometry> layOutTable(const AttributedString& string,
                                                 const TextTable& table,
                                                 const std::vector<ParagraphSpan>& rows,
                                                 graphics::Size box, double left, double right) {
    auto geometry = std::make_shared<TableGeometry>();
    geometry->padding = table.cellPadding;
    geometry->borders = table.borders;
    // Such a table gets geometry with no columns and grid left unset.
    if (table.holdsAttachment || rows.empty()) return geometry;
    const double pad = 2 * table.cellPadding;
    std::vector<double> least, most;
    for (const ParagraphSpan& row : rows) {
        auto cells = tableCells(string, row);
        // Columns grow to the most cells in any row; a new column starts at the padding alone.
        if (cells.size() > least.size()) {
            least.resize(cells.size(), pad);
            most.resize(cells.size(), pad);
        }
        for (std::size_t c = 0; c < cells.size(); ++c) {
            Cell cell(string, cells[c], TextAlignment::Natural);
            ParagraphLayout layout(cell.text, cell.whole, 0, {kUnbounded, box.height}, false);
            most[c] = std::max(most[c], logicalSize(layout.layout()).width + pad);
            // Broken at every place a line may break, the widest piece.
            pango_layout_set_wrap(layout.layout(), PANGO_WRAP_WORD);
            // A width of one Pango unit breaks at every possible place, so the widest line is the
            // cell's longest unbreakable piece.
            pango_layout_set_width(layout.layout(), 1);
            least[c] = std::max(least[c], logicalSize(layout.layout()).width + pad);
        }
    }
    // A negative right inset is treated as none.
    const double room = box.width - left - std::max(0.0, right);
    const double leastSum = std::accumulate(least.begin(), least.end(), 0.0);
    const double mostSum = std::accumulate(most.begin(), most.end(), 0.0);
    // Columns that cannot fit even at their least widths leave columnWidths empty and grid unset.
    if (leastSum > room) return geometry;
    geometry->columnWidths = most;
    // Example: least {40, 60}, most {100, 140} and room 200. The 100 spare is shared 60:80, giving
    // 82.86 and 117.14, which add up to 200. The divisor is positive because mostSum > room >=
    // leastSum.
    if (mostSum > room) {
        // Each column gets its least width and a share of the rest as large
        // as its wish for more.
        for (std::size_t c = 0; c < least.size(); ++c) {
            geometry->columnWidths[c] =
                least[c] + (room - leastSum) * (most[c] - least[c]) / (mostSum - leastSum);
        }
    }
    double x = left;
    for (double width : geometry->columnWidths) {
        geometry->columnX.push_back(x);
        x += width;
    }
    // Heights are indexed by the row number in the paragraph style, not by position in rows; rows
    // numbered past the table are skipped.
    geometry->rowHeights.assign(table.rows.size(), 0);
    for (const ParagraphSpan& row : rows) {
        const std::size_t r = rowOf(string, row);
        if (r >= geometry->rowHeights.size()) continue;
        auto cells = tableCells(string, row);
        double height = 0;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            Cell cell(string, cells[c], alignmentOf(table, r, c));
            ParagraphLayout layout(
                cell.text, cell.whole, 0,
                {std::max(1.0, geometry->columnWidths[c] - pad), box.height}, false);
            height = std::max(height, logicalSize(layout.layout()).height);
        }
        geometry->rowHeights[r] = height + pad;
        // A row taller than the box cannot be drawn as a grid, and the whole geometry is dropped,
        // including its padding and borders.
        if (geometry->rowHeights[r] > box.height) return std::make_shared<TableGeometry>();
    }
    geometry->grid = true;
    return geometry;
}

// The whole row becomes a single line whose ascent is the row's height and whose width is the sum
// of the columns.
ParagraphLines tableRowLines(const ParagraphSpan& row, const ParagraphStyle& style,
                             std::shared_ptr<const TableGeometry> geometry) {
    ParagraphLines out;
    out.spacingBefore = style.paragraphSpacingBefore;
    out.spacingAfter = style.paragraphSpacing;
    LineMetrics line;
    line.start = row.start;
    line.length = row.end() - row.start;
    line.x = geometry->columnX.empty() ? 0 : geometry->columnX.front();
    line.width = geometry->width();
    line.ascent = style.tableRow < geometry->rowHeights.size() ? geometry->rowHeights[style.tableRow]
                                                               : 0;
    line.paragraphStart = true;
    line.table = std::move(geometry);
    out.lines.push_back(line);
    return out;
}

void drawTableRow(cairo_t* context, const LayoutFrame& frame, const LayoutLine& line) {
    const TableGeometry& geometry = *line.table;
    const AttributedString& string = *frame.attributedString();
    const TextAttributes* attributes = string.attributesAt(line.paragraph.start);
    // Only a paragraph whose style still names a table is drawn.
    if (!attributes || !attributes->paragraphStyle || !attributes->paragraphStyle->table) return;
    const TextTable& table = *attributes->paragraphStyle->table;
    const std::size_t row = attributes->paragraphStyle->tableRow;
    const double top = line.rect.y();
    const double height = line.rect.height();
    auto cells = tableCells(string, line.paragraph);
    // Cells past the last column are not drawn. Each cell is set at the line's height, inset by
    // the padding, and shifted by its layout's origin.
    for (std::size_t c = 0; c < cells.size() && c < geometry.columnWidths.size(); ++c) {
        const double x = frame.frame().x() + geometry.columnX[c];
        const double width = geometry.columnWidths[c];
        Cell cell(string, cells[c], alignmentOf(table, row, c));
        ParagraphLayout layout(cell.text, cell.whole, 0,
                               {std::max(1.0, width - 2 * geometry.padding), height}, true);
        cairo_move_to(context, x + geometry.padding + layout.originX(), top + geometry.padding);
        pango_cairo_show_layout(context, layout.layout());
    }
    if (!geometry.borders) return;
    cairo_save(context);
    cairo_set_source_rgb(context, 0.55, 0.55, 0.55);
    cairo_set_line_width(context, 1);
    for (std::size_t c = 0; c < geometry.columnWidths.size(); ++c) {
        // The half-unit offset puts the one-unit strokes on pixel centres, and shrinking each
        // rectangle by one keeps its stroke inside the cell.
        cairo_rectangle(context, frame.frame().x() + geometry.columnX[c] + 0.5, top + 0.5,
                        geometry.columnWidths[c] - 1, height - 1);
    }
    // All the cell rectangles are stroked together in a single path.
    cairo_stroke(context);
    cairo_restore(context);
}

}  // namespace text
