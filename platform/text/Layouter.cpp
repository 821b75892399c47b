/*
 * Splits the string at newlines into paragraphs once, then lays each paragraph out on demand.
 * Results are cached per exact box size, so every frame of one size reuses them. A table row laid
 * out as a grid comes from geometry shared by its whole table, also cached per size. Other
 * paragraphs go through layOutParagraph and evenlySpaced. One mutex guards both caches and is
 * released while layout runs.
 */
#include "platform/text/Layouter.h"

#include <algorithm>

#include "platform/foundation/Utf16.h"
#include "platform/text/TableLayout.h"

namespace text {

namespace {

// True when a run overlapping the line carries an attachment. The scan starts at the run holding
// the line's start and stops at the first run that starts past the line.
bool holdsAttachment(const AttributedString& string, const LineMetrics& line) {
    const auto& runs = string.runs();
    for (std::size_t i = string.runIndexAt(line.start); i < runs.size(); ++i) {
        if (runs[i].range.location >= line.start + line.length) break;
        if (runs[i].attributes.attachment) return true;
    }
    return false;
}

// The lines of one paragraph are spaced evenly: a line set in a taller face
// (CJK characters among Latin text, a bold monospace word) makes every text
// line of its paragraph that tall. Lines holding a picture keep their room.
ParagraphLines evenlySpaced(const AttributedString& string, ParagraphLines lines) {
    // Example: text lines with ascents 10 and 14 and a picture line with 30 give every text line
    // an ascent of 14. The picture line keeps 30, or would get 14 if its own ascent were smaller.
    double ascent = 0, descent = 0;
    std::vector<bool> pictures(lines.lines.size());
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        pictures[i] = holdsAttachment(string, lines.lines[i]);
        if (pictures[i]) continue;
        ascent = std::max(ascent, lines.lines[i].ascent);
        descent = std::max(descent, lines.lines[i].descent);
    }
    for (std::size_t i = 0; i < lines.lines.size(); ++i) {
        LineMetrics& line = lines.lines[i];
        line.ascent = pictures[i] ? std::max(line.ascent, ascent) : ascent;
        line.descent = pictures[i] ? std::max(line.descent, descent) : descent;
    }
    return lines;
}

}  // namespace

// A null string is replaced by an empty one, so string_ is never null.
Layouter::Layouter(AttributedStringPtr string)
    : string_(string ? std::move(string) : std::make_shared<const AttributedString>()) {}

const std::vector<ParagraphSpan>& Layouter::paragraphs() const {
    // Spans keep both UTF-16 offsets and UTF-8 byte positions. A final newline makes no empty last
    // paragraph: "a\n" gives one terminated span, and "" gives none. "a\n\nb" gives three spans,
    // the middle one empty.
    std::call_once(paragraphsOnce_, [this] {
        std::string_view text = string_->string();
        std::size_t byte = 0;
        std::size_t offset = 0;
        while (byte < text.size()) {
            std::size_t newline = text.find('\n', byte);
            bool terminated = newline != std::string_view::npos;
            std::size_t end = terminated ? newline : text.size();
            ParagraphSpan span;
            span.start = offset;
            span.byteStart = byte;
            span.byteLength = end - byte;
            span.length = foundation::utf16Length(text.substr(byte, end - byte));
            span.terminated = terminated;
            paragraphs_.push_back(span);
            offset = span.end();
            byte = terminated ? end + 1 : end;
        }
    });
    return paragraphs_;
}

std::size_t Layouter::paragraphIndexAt(std::size_t offset) const {
    const auto& spans = paragraphs();
    auto it = std::upper_bound(spans.begin(), spans.end(), offset,
                               [](std::size_t o, const ParagraphSpan& p) { return o < p.start; });
    // Finds the last paragraph starting at or before the offset. With starts 0, 5 and 9, offset 7
    // gives 1 and offset 9 gives 2; with no paragraphs it gives 0.
    return it == spans.begin() ? 0 : static_cast<std::size_t>(it - spans.begin()) - 1;
}

std::shared_ptr<const ParagraphLines> Layouter::linesOf(std::size_t paragraph,
                                                        graphics::Size box) const {
    const auto& spans = paragraphs();
    // Each exact width and height pair gets one slot per paragraph, sized on first use.
    Key key{box.width, box.height};
    {
        std::lock_guard lock(mutex_);
        auto& slots = cache_[key];
        if (slots.empty()) slots.resize(spans.size());
        if (slots[paragraph]) return slots[paragraph];
    }
    // Laid out outside the lock: two threads may both do it, with equal results.
    auto lines = tableRow(paragraph, box);
    if (!lines)
        lines = std::make_shared<const ParagraphLines>(evenlySpaced(
        *string_, layOutParagraph(*string_, spans[paragraph], spans[paragraph].start, box)));
    std::lock_guard lock(mutex_);
    auto& slot = cache_[key][paragraph];
    // If another thread stored a result first, that one is returned, so all callers share one
    // object.
    if (!slot) slot = lines;
    return slot;
}

// The row of a table as one line when the table is laid out as a grid;
// null for any other paragraph.
std::shared_ptr<const ParagraphLines> Layouter::tableRow(std::size_t paragraph,
                                                         graphics::Size box) const {
    const auto& spans = paragraphs();
    const TextAttributes* attributes = string_->attributesAt(spans[paragraph].start);
    if (!attributes || !attributes->paragraphStyle || !attributes->paragraphStyle->table)
        return nullptr;
    const ParagraphStyle& style = *attributes->paragraphStyle;
    const TextTable& table = *style.table;
    // The geometry is keyed by the table's address and the box size, so all rows of a table share
    // one layout.
    std::pair<const TextTable*, Key> key{&table, {box.width, box.height}};
    std::shared_ptr<const TableGeometry> geometry;
    {
        std::lock_guard lock(mutex_);
        if (auto found = tables_.find(key); found != tables_.end()) geometry = found->second;
    }
    if (!geometry) {
        std::vector<ParagraphSpan> rows;
        // The rows are the paragraphs from the table's start up to its end whose style points at
        // this same table.
        for (std::size_t p = paragraphIndexAt(table.start); p < spans.size(); ++p) {
            if (spans[p].start >= table.end) break;
            const TextAttributes* a = string_->attributesAt(spans[p].start);
            if (a && a->paragraphStyle && a->paragraphStyle->table.get() == &table)
                rows.push_back(spans[p]);
        }
        geometry = layOutTable(*string_, table, rows, box, style.headIndent, style.tailIndent);
        std::lock_guard lock(mutex_);
        tables_.emplace(key, geometry);
    }
    // A table not laid out as a grid gives null, and linesOf then lays the row out as an ordinary
    // paragraph.
    if (!geometry->grid) return nullptr;
    return std::make_shared<const ParagraphLines>(
        tableRowLines(spans[paragraph], style, geometry));
}

ParagraphLines Layouter::linesFrom(std::size_t paragraph, std::size_t offset,
                                   graphics::Size box) const {
    // Laid out from the offset inside the paragraph; the result is not cached.
    return evenlySpaced(*string_, layOutParagraph(*string_, paragraphs()[paragraph], offset, box));
}

}  // namespace text
