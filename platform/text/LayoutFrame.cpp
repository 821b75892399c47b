/*
 * Cuts one page out of a layouter's string. buildLines starts at the requested offset and takes
 * each paragraph's cached lines from the layouter. It stacks them with collapsed paragraph spacing
 * until the rectangle's height is used up, backs the end off to honour keep-together and
 * keep-with-next styles, and records the range shown. Building runs once, behind a once_flag, on
 * the first call to lines() or visibleRange(). The layouter is released afterwards, so
 * keepTogetherAtBreak and heightOfBlock are only called during building. The link, attachment and
 * text-block accessors read the built lines and map them to Pango geometry through FrameLayouts.
 */
#include "platform/text/LayoutFrame.h"

#include <algorithm>

#include "platform/text/FrameLayouts.h"

namespace text {

namespace {

// Walk state shared by the take lambda across paragraphs. limit is the offset at which lines stop,
// and y is the bottom of the last taken line relative to the rectangle. nextParagraph and
// nextStartsParagraph describe the first line that did not fit, for the keep rules.
struct Cursor {
    std::size_t limit = 0;
    double y = 0;
    double previousAfter = 0;
    bool done = false;
    // The frame ended for want of room before this line.
    bool full = false;
    std::size_t nextParagraph = 0;
    bool nextStartsParagraph = false;
};

// The paragraph's style is read from the attributes at its first offset; it is null when there are
// no attributes or no style there.
const ParagraphStyle* styleOf(const AttributedString& string, const ParagraphSpan& paragraph) {
    const TextAttributes* attributes = string.attributesAt(paragraph.start);
    return attributes ? attributes->paragraphStyle.get() : nullptr;
}

}  // namespace

std::shared_ptr<LayoutFrame> LayoutFrame::make(const graphics::Rect& rect, LayouterPtr layouter,
                                               TextRange range) {
    // Refusing a start at or past the end means every frame that is made has at least one
    // character to lay out.
    if (!layouter || range.location >= layouter->attributedString()->length()) return nullptr;
    return std::shared_ptr<LayoutFrame>(new LayoutFrame(rect, std::move(layouter), range));
}

// recorded_ starts as (start, 0), which is what recordedRange reports until building finishes.
LayoutFrame::LayoutFrame(const graphics::Rect& rect, LayouterPtr layouter, TextRange range)
    : rect_(rect.standardized()),
      requested_(range),
      string_(layouter->attributedString()),
      layouter_(std::move(layouter)),
      recorded_{range.location, 0} {}

void LayoutFrame::buildLines() const {
    const auto& spans = layouter_->paragraphs();
    std::size_t length = string_->length();
    std::size_t start = requested_.location;
    Cursor cursor;
    // A length of 0 means up to the end of the string; any other end is clamped to the string's
    // length.
    cursor.limit = requested_.length ? std::min(requested_.end(), length) : length;
    graphics::Size box = rect_.size;

    // Appends one paragraph's lines from firstLine on and advances cursor.y. It ends the whole
    // walk when a line starts at or past the limit, or when a line after the first one overflows
    // the height.
    auto take = [&](const std::shared_ptr<const ParagraphLines>& laidOut, std::size_t paragraph,
                    std::size_t layoutStart, std::size_t firstLine) {
        const ParagraphLines& lines = *laidOut;
        // Aliasing constructor: each line's forcedBreaks pointer shares ownership of the whole
        // ParagraphLines, so the vector outlives the layouter's cache.
        const std::shared_ptr<const std::vector<std::size_t>> forcedBreaks(laidOut,
                                                                           &lines.forcedBreaks);
        for (std::size_t i = firstLine; i < lines.lines.size(); ++i) {
            const LineMetrics& line = lines.lines[i];
            if (line.start >= cursor.limit) {
                cursor.done = true;
                return;
            }
            bool first = lines_.empty();
            // The gap between paragraphs is the larger of the previous after-spacing and this
            // before-spacing, not their sum; for example, after 6 and before 10 give 10. The
            // frame's first line gets no gap.
            double gap = !first && line.paragraphStart
                             ? std::max(cursor.previousAfter, lines.spacingBefore)
                             : 0;
            double top = cursor.y + gap;
            // The first line is taken even when it does not fit, so that a
            // frame always advances.
            if (!first && top + line.height() > box.height) {
                // Records where the overflow happened, so that keepTogetherAtBreak knows the style
                // of what follows and whether it begins a paragraph.
                cursor.done = true;
                cursor.full = true;
                cursor.nextParagraph = paragraph;
                cursor.nextStartsParagraph = line.paragraphStart;
                return;
            }
            LayoutLine out;
            out.range = {line.start, line.length};
            out.rect =
                graphics::Rect(rect_.x() + line.x, rect_.y() + top, line.width, line.height());
            out.baseline = rect_.y() + top + line.ascent;
            out.paragraph = spans[paragraph];
            out.layoutStart = layoutStart;
            out.lineIndex = i;
            out.forcedBreaks = forcedBreaks;
            out.table = line.table;
            lines_.push_back(out);
            cursor.y = top + line.height();
        }
        // This is reached only when every line of the paragraph was taken, so the after-spacing
        // carries into the next paragraph's gap.
        cursor.previousAfter = lines.spacingAfter;
    };

    // A frame normally starts at a line start of the cached layout, which the binary search finds.
    // Otherwise the rest of the paragraph is laid out afresh from the start offset, uncached, with
    // layoutStart set to that offset.
    std::size_t p = layouter_->paragraphIndexAt(start);
    auto cached = layouter_->linesOf(p, box);
    auto found = std::lower_bound(cached->lines.begin(), cached->lines.end(), start,
                                  [](const LineMetrics& l, std::size_t o) { return l.start < o; });
    if (found != cached->lines.end() && found->start == start) {
        take(cached, p, spans[p].start, static_cast<std::size_t>(found - cached->lines.begin()));
    } else {
        take(std::make_shared<const ParagraphLines>(layouter_->linesFrom(p, start, box)), p, start,
             0);
    }
    // The remaining paragraphs are taken whole from the cache until the limit or the height ends
    // the walk.
    for (++p; !cursor.done && p < spans.size(); ++p)
        take(layouter_->linesOf(p, box), p, spans[p].start, 0);
    // The keep rules apply only when the frame ended for lack of room, not when it reached the
    // limit or the end of the text.
    if (cursor.full)
        keepTogetherAtBreak(styleOf(*string_, spans[cursor.nextParagraph]),
                            cursor.nextStartsParagraph);

    std::size_t end = lines_.empty() ? start : lines_.back().range.end();
    // Text that lays out as no line at all (what is left of a broken table
    // row, say) is passed over with its paragraph, so that the frame still
    // advances and a count of pages ends.
    if (end <= start && start < length) {
        const std::size_t p = layouter_->paragraphIndexAt(start);
        // Example: a start of 100 inside a paragraph spanning 90 to 130 gives an end of 130. The
        // clamp keeps at least one character and stays within the string.
        end = std::clamp(spans[p].end(), start + 1, length);
    }
    // recorded_ is written under the mutex because recordedRange reads it without waiting for the
    // build. The frame then drops its reference to the layouter.
    std::lock_guard lock(recordMutex_);
    recorded_ = {start, end - start};
    layouter_.reset();
}

// Moves the end of the frame back so that it does not fall after a
// paragraph kept with the next one, nor inside a block kept together, as long
// as something stays on the frame and, for a block, a page can hold it.
void LayoutFrame::keepTogetherAtBreak(const ParagraphStyle* next, bool nextStartsParagraph) const {
    // Gives the keep-together block of a line's paragraph; blocks are compared by pointer.
    auto groupOf = [&](const LayoutLine& line) -> const KeepTogether* {
        const ParagraphStyle* style = styleOf(*string_, line.paragraph);
        return style ? style->keepTogether.get() : nullptr;
    };
    // Walks back from the last line. Each step removes either the tail of a keep-together block
    // that the following content shares, or a whole keep-with-next paragraph whose successor
    // starts the next page. The removed lines then become the new "next". The walk stops at the
    // first line that needs no moving, and a step that would empty the frame stops it instead.
    std::size_t kept = lines_.size();
    while (kept > 0) {
        const LayoutLine& last = lines_[kept - 1];
        const ParagraphStyle* style = styleOf(*string_, last.paragraph);
        if (!style) break;
        std::size_t first = kept - 1;
        if (style->keepTogether && next && next->keepTogether == style->keepTogether) {
            while (first > 0 && groupOf(lines_[first - 1]) == style->keepTogether.get()) --first;
            // A block taller than the frame could not fit on any page, so it is left split rather
            // than moved.
            if (first == 0 || heightOfBlock(lines_[first].paragraph.start) > rect_.height()) break;
        } else if (style->keepWithNext && nextStartsParagraph) {
            while (first > 0 && lines_[first - 1].paragraph.start == last.paragraph.start) --first;
            if (first == 0) break;
        } else {
            break;
        }
        kept = first;
        next = styleOf(*string_, lines_[first].paragraph);
        // The new break falls before lines_[first], which starts a paragraph only when it begins
        // at its paragraph's start. Example: lines A1, A2, B1, with B keep-with-next and C
        // starting the next page, lose B1. Then A, having no keep rule, stops the walk.
        nextStartsParagraph = lines_[first].range.location == lines_[first].paragraph.start;
    }
    lines_.resize(kept);
}

// The height of the paragraphs of a block kept together, from the one that
// starts at `start`; it stops counting once past the frame's height.
double LayoutFrame::heightOfBlock(std::size_t start) const {
    // Adds the line heights and collapsed gaps of consecutive paragraphs that share the first
    // one's keepTogether pointer. They are laid out at the frame's size, so the cached lines are
    // reused. It returns 0 when the first paragraph has no style.
    const auto& spans = layouter_->paragraphs();
    std::size_t p = layouter_->paragraphIndexAt(start);
    const ParagraphStyle* first = styleOf(*string_, spans[p]);
    double height = 0, previousAfter = 0;
    for (std::size_t i = p; i < spans.size() && height <= rect_.height(); ++i) {
        const ParagraphStyle* style = styleOf(*string_, spans[i]);
        if (!style || !first || style->keepTogether != first->keepTogether) break;
        auto lines = layouter_->linesOf(i, rect_.size);
        if (i > p) height += std::max(previousAfter, lines->spacingBefore);
        for (const LineMetrics& line : lines->lines) height += line.height();
        previousAfter = lines->spacingAfter;
    }
    return height;
}

TextRange LayoutFrame::visibleRange() const {
    // Concurrent first callers wait for the single build; the range is then read under the record
    // mutex.
    std::call_once(built_, [this] { buildLines(); });
    return recordedRange();
}

TextRange LayoutFrame::recordedRange() const {
    std::lock_guard lock(recordMutex_);
    return recorded_;
}

// The reference stays valid for the frame's life, because lines_ changes only during the single
// build.
const std::vector<LayoutLine>& LayoutFrame::lines() const {
    std::call_once(built_, [this] { buildLines(); });
    return lines_;
}

// For each line, the link runs that overlap it get a rectangle. Its x extent is the hull of
// Pango's x ranges for the covered characters, and its y and height are the line's. Adjacent
// pieces of the same link on the same line are merged, so a link wrapped over lines gives one run
// per line.
std::vector<LinkRun> LayoutFrame::linkRuns() const {
    std::vector<LinkRun> out;
    FrameLayouts layouts(*this, false);
    const auto& runs = string_->runs();
    for (const LayoutLine& line : lines()) {
        PangoLayoutLine* pangoLine = layouts.pangoLine(line);
        if (!pangoLine) continue;
        double originX = rect_.x() + layouts.layoutFor(line).originX();
        for (std::size_t i = string_->runIndexAt(line.range.location); i < runs.size(); ++i) {
            const auto& run = runs[i];
            if (run.range.location >= line.range.end()) break;
            if (!run.attributes.link) continue;
            TextRange part{std::max(run.range.location, line.range.location), 0};
            part.length = std::min(run.range.end(), line.range.end()) - part.location;
            int* ranges = nullptr;
            int count = 0;
            // Pango returns count start/end pairs in Pango units, in an array the caller must
            // release with g_free.
            pango_layout_line_get_x_ranges(pangoLine, layouts.characterIndex(line, part.location),
                                           layouts.layoutIndex(line, part.end()), &ranges, &count);
            if (count == 0) {
                g_free(ranges);
                continue;
            }
            // More than one pair comes back when the characters are not contiguous on screen; only
            // their outer hull is kept.
            int left = ranges[0], right = ranges[1];
            for (int r = 1; r < count; ++r) {
                left = std::min(left, ranges[2 * r]);
                right = std::max(right, ranges[2 * r + 1]);
            }
            g_free(ranges);
            graphics::Rect rect(originX + left / double(PANGO_SCALE), line.rect.y(),
                                (right - left) / double(PANGO_SCALE), line.rect.height());
            if (!out.empty() && out.back().link.identifier == run.attributes.link->identifier &&
                out.back().range.end() == part.location && out.back().rect.y() == rect.y()) {
                out.back().range.length += part.length;
                out.back().rect = out.back().rect.unionWith(rect);
            } else {
                out.push_back({part, rect, *run.attributes.link, nullptr});
            }
        }
    }
    // Substrings are made after merging, so each covers its merged range.
    for (auto& run : out) {
        run.string =
            std::make_shared<const AttributedString>(string_->attributedSubstring(run.range));
    }
    return out;
}

std::vector<AttachmentRun> LayoutFrame::attachmentRuns() const {
    std::vector<AttachmentRun> out;
    FrameLayouts layouts(*this, false);
    const auto& runs = string_->runs();
    for (const LayoutLine& line : lines()) {
        for (std::size_t i = string_->runIndexAt(line.range.location); i < runs.size(); ++i) {
            const auto& run = runs[i];
            if (run.range.location >= line.range.end()) break;
            // A run is reported only on the line where it begins, and never on a grid table row.
            if (!run.attributes.attachment || run.range.location < line.range.location ||
                line.table)
                continue;
            const ParagraphLayout& layout = layouts.layoutFor(line);
            PangoRectangle position;
            pango_layout_index_to_pos(layout.layout(),
                                      layouts.characterIndex(line, run.range.location), &position);
            graphics::Size size =
                attachmentBoxSize(run.attributes.attachment->displaySize, layout.attachmentSpace());
            double x = rect_.x() + layout.originX() + position.x / double(PANGO_SCALE);
            // y is the top of the box, sitting on the baseline raised by the run's offset:
            // baseline 500, offset 2 and height 40 give 458.
            double y = line.baseline - run.attributes.baselineOffset - size.height;
            out.push_back({run.range.location, graphics::Rect(x, y, size.width, size.height),
                           run.attributes.attachment, run.attributes.link});
        }
    }
    return out;
}

// Each text block in a line's paragraph style gets one rectangle across the frame's full width.
// The rectangle grows by union over every line whose paragraph lists the block; blocks are matched
// by pointer and kept in the order first seen.
std::vector<TextBlockRun> LayoutFrame::textBlockRuns() const {
    std::vector<TextBlockRun> out;
    for (const LayoutLine& line : lines()) {
        const TextAttributes* attributes = string_->attributesAt(line.paragraph.start);
        if (!attributes || !attributes->paragraphStyle) continue;
        graphics::Rect band(rect_.x(), line.rect.y(), rect_.width(), line.rect.height());
        for (const auto& block : attributes->paragraphStyle->textBlocks) {
            auto it = std::find_if(out.begin(), out.end(),
                                   [&](const TextBlockRun& r) { return r.block == block; });
            if (it == out.end()) {
                out.push_back({block, band});
            } else {
                it->rect = it->rect.unionWith(band);
            }
        }
    }
    return out;
}

}  // namespace text
