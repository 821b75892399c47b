// The lines of a ShapedParagraph as Pango's layout would report them, and
// the questions the line rules ask of them.

#include <hb-ot.h>

#include <algorithm>
#include <vector>

#include "platform/text/ParagraphAttributes.h"
#include "platform/text/ShapedParagraph.h"

namespace text {

void ShapedParagraph::emptyLineExtents(int& top, int& bottom) const {
    PangoFontDescription* description =
        pango_font_description_copy(pango_context_get_font_description(context_));
    pango_font_description_merge(description, baseFont_.get(), TRUE);
    PangoFont* font = pango_context_load_font(context_, description);
    pango_font_description_free(description);
    top = bottom = 0;
    if (!font) return;
    PangoFontMetrics* metrics = pango_font_get_metrics(font, pango_context_get_language(context_));
    top = -pango_font_metrics_get_ascent(metrics);
    bottom = pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    g_object_unref(font);
}

namespace {

// Where a font places a baseline for a script and language, worked out once
// per font object (the font table lookup is dear next to a line's other
// work). A font object belongs to one font map, which one thread uses at a
// time.
struct Baseline {
    int script;
    PangoLanguage* language;
    unsigned tag;
    int coordinate;
};

int fontBaseline(const PangoAnalysis& analysis, unsigned tag) {
    static GQuark quark = g_quark_from_static_string("zt-font-baselines");
    GObject* object = G_OBJECT(analysis.font);
    auto* known = static_cast<std::vector<Baseline>*>(g_object_get_qdata(object, quark));
    if (!known) {
        known = new std::vector<Baseline>;
        g_object_set_qdata_full(object, quark, known, [](gpointer data) {
            delete static_cast<std::vector<Baseline>*>(data);
        });
    }
    for (const Baseline& b : *known) {
        if (b.script == analysis.script && b.language == analysis.language && b.tag == tag)
            return b.coordinate;
    }
    hb_font_t* font = pango_font_get_hb_font(analysis.font);
    auto script = static_cast<hb_script_t>(
        g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(analysis.script)));
    hb_language_t language =
        hb_language_from_string(pango_language_to_string(analysis.language), -1);
    hb_tag_t scripts[HB_OT_MAX_TAGS_PER_SCRIPT];
    hb_tag_t languages[HB_OT_MAX_TAGS_PER_LANGUAGE];
    unsigned scriptCount = HB_OT_MAX_TAGS_PER_SCRIPT, languageCount = HB_OT_MAX_TAGS_PER_LANGUAGE;
    hb_ot_tags_from_script_and_language(script, language, &scriptCount, scripts, &languageCount,
                                        languages);
    hb_position_t coordinate = 0;
    hb_ot_layout_get_baseline_with_fallback(
        font, static_cast<hb_ot_layout_baseline_tag_t>(tag), HB_DIRECTION_LTR,
        scriptCount ? scripts[scriptCount - 1] : HB_OT_TAG_DEFAULT_SCRIPT,
        languageCount ? languages[languageCount - 1] : HB_TAG_NONE, &coordinate);
    known->push_back({analysis.script, analysis.language, tag, coordinate});
    return coordinate;
}

}  // namespace

// Pango aligns the runs of a line on the baseline the script of its first
// run uses (the ideographic one for CJK), as each run's font places it.
int ShapedParagraph::baselineOf(const Item& item, unsigned tag) const {
    if (item.baselineTag == tag) return item.baseline;
    item.baselineTag = tag;
    item.baseline = fontBaseline(item.item->analysis, tag);
    return item.baseline;
}

int ShapedParagraph::shiftOf(const Item& item, LineBaseline& line) const {
    if (line.tag == 0) {
        auto script = static_cast<hb_script_t>(
            g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(item.item->analysis.script)));
        line.tag = hb_ot_layout_get_horizontal_baseline_tag_for_script(script);
        line.baseline = baselineOf(item, line.tag);
    }
    return baselineOf(item, line.tag) - line.baseline - item.rise;
}

std::vector<ShapedParagraph::Item>::const_iterator ShapedParagraph::firstItemOf(
    const Line& line) const {
    auto first = std::upper_bound(items_.begin(), items_.end(), line.start,
                                  [](int c, const Item& item) { return c < item.firstChar; });
    return first == items_.begin() ? first : first - 1;
}

void ShapedParagraph::lineExtents(const Line& line, int& top, int& bottom) const {
    if (line.end == line.start) {
        emptyLineExtents(top, bottom);
        return;
    }
    LineBaseline lineBaseline;
    bool any = false;
    for (auto it = firstItemOf(line); it != items_.end() && it->firstChar < line.end; ++it) {
        const Item& item = *it;
        if (!item.item->analysis.font) continue;
        int shift = shiftOf(item, lineBaseline);
        int itemTop = item.top, itemBottom = item.bottom;
        if (!item.segments.empty()) {
            // The glyphs of the item in the line (an item can hold a
            // segment for each character of many lines).
            bool seen = false;
            for (std::size_t s = segmentAt(item, std::max(line.start, item.firstChar));
                 s < item.segments.size() && item.segments[s].firstChar < line.end; ++s) {
                const ShapedRun& shaped = *item.segments[s].shaped;
                itemTop = seen ? std::min(itemTop, shaped.top) : shaped.top;
                itemBottom = seen ? std::max(itemBottom, shaped.bottom) : shaped.bottom;
                seen = true;
            }
        }
        // The line's extents start from the baseline itself.
        top = std::min(any ? top : 0, itemTop + shift);
        bottom = std::max(any ? bottom : 0, itemBottom + shift);
        any = true;
    }
}

// Each line's extents, and its characters' widths as set: a wrapped line's
// final space takes no room.
void ShapedParagraph::measureLines() {
    // A tab is as wide as the breaker last placed it, which is in its line.
    drawn_ = widths_;
    std::size_t first = 0;  // the first item that does not end before the line
    for (Line& line : lines_) {
        while (first < items_.size() &&
               items_[first].firstChar + items_[first].numChars <= line.start)
            ++first;
        // The line's part of each item is shaped on its own.
        for (std::size_t i = first; i < items_.size() && items_[i].firstChar < line.end; ++i) {
            const Item& item = items_[i];
            int from = std::max(line.start, item.firstChar);
            int to = std::min(line.end, item.firstChar + item.numChars);
            if (from < to && (from != item.firstChar || to != item.firstChar + item.numChars))
                shapedWidth(item, from, to, drawn_.data());
        }
        if (line.wrapped && line.end > line.start && attrs_[line.end - 1].is_white)
            drawn_[line.end - 1] = 0;
    }
}

// As ParagraphLayout::justify: the extra room of each line but the last,
// and those before a line break of the text, goes into its spaces and the
// gaps next to CJK characters.
void ShapedParagraph::justify() {
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
        if (startsAfterBreak(i + 1)) continue;
        const Line& line = lines_[i];
        int end = line.end;
        while (end > line.start && (g_unichar_isspace(textCharacter(end - 1)) ||
                                    textCharacter(end - 1) == kLineSeparator))
            drawn_[--end] = 0;
        int natural = 0;
        for (int c = line.start; c < line.end; ++c) natural += drawn_[c];
        int extra = roomOf(i) - natural;
        if (extra <= 0 || end - line.start < 2) continue;
        std::vector<int> gaps;
        for (int c = line.start; c + 1 < end; ++c) {
            char32_t here = textCharacter(c);
            if (isExpandableSpace(here) || isSetSolid(here) || isSetSolid(textCharacter(c + 1)))
                gaps.push_back(c);
        }
        if (gaps.empty()) continue;
        const int count = static_cast<int>(gaps.size());
        for (int k = 0; k < count; ++k)
            drawn_[gaps[k]] += extra / count + (k < extra % count ? 1 : 0);
    }
}

ParagraphLines ShapedParagraph::lineStarts() const {
    ParagraphLines out;
    out.lines.resize(lines_.size());
    std::vector<std::size_t> byteStarts(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        byteStarts[i] = stringByte(lines_[i].start) - byteFrom_;
    setLineRanges(out.lines, byteStarts,
                  std::string_view(string_.string().data() + byteFrom_, byteEnd_ - byteFrom_),
                  from_, paragraph_.end(), from_ == paragraph_.start);
    return out;
}

ParagraphLines ShapedParagraph::lines() const {
    return linesFrom(lineStarts());
}

ParagraphLines ShapedParagraph::linesFrom(ParagraphLines starts) const {
    ParagraphLines out = std::move(starts);
    const bool atStart = from_ == paragraph_.start;
    for (std::size_t byte : breakBytes_) out.forcedBreaks.push_back(string_.utf16Offset(byte));
    out.spacingBefore = atStart ? style_.paragraphSpacingBefore : 0;
    out.spacingAfter = style_.paragraphSpacing;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        int width = 0;
        for (int c = line.start; c < line.end; ++c) width += drawn_[c];
        int x = 0;
        if (style_.alignment == TextAlignment::Right) {
            x = width_ - width;
        } else if (style_.alignment == TextAlignment::Center) {
            x = (width_ - width) / 2;
            if (((width_ | width) & (PANGO_SCALE - 1)) == 0) x = PANGO_UNITS_ROUND(x);
        }
        if (style_.alignment != TextAlignment::Center) {
            bool left = style_.alignment != TextAlignment::Right;
            if (i == 0 && indent_ > 0) x += left ? indent_ : -indent_;
            if (i != 0 && indent_ < 0) x += left ? -indent_ : indent_;
        }
        int top = 0, bottom = 0;
        lineExtents(line, top, bottom);
        LineMetrics& metrics = out.lines[i];
        metrics.x = originX_ + x / double(PANGO_SCALE);
        metrics.width = width / double(PANGO_SCALE);
        metrics.ascent = -top / double(PANGO_SCALE);
        metrics.descent = bottom / double(PANGO_SCALE);
        if (metrics.height() < style_.lineHeight) {
            double extra = style_.lineHeight - metrics.height();
            metrics.ascent += extra / 2;
            metrics.descent += extra / 2;
        }
    }
    return out;
}

bool ShapedParagraph::startsAfterBreak(std::size_t lineIndex) const {
    if (lineIndex == 0) return true;
    if (lineIndex >= lines_.size()) return false;
    std::size_t byte = stringByte(lines_[lineIndex].start);
    if (std::binary_search(breakBytes_.begin(), breakBytes_.end(), byte)) return false;
    const std::string& text = string_.string();
    const std::size_t separator = sizeof kLineSeparatorUtf8 - 1;
    return byte >= separator && text.compare(byte - separator, separator, kLineSeparatorUtf8) == 0;
}

bool ShapedParagraph::startsAtForcedBreak(std::size_t lineIndex) const {
    if (lineIndex == 0 || lineIndex >= lines_.size()) return false;
    return std::binary_search(breakBytes_.begin(), breakBytes_.end(),
                              stringByte(lines_[lineIndex].start));
}

bool ShapedParagraph::startsAtBreakOpportunity(std::size_t lineIndex) const {
    if (lineIndex >= lines_.size()) return true;
    int start = lines_[lineIndex].start;
    if (std::binary_search(breakBytes_.begin(), breakBytes_.end(), stringByte(start))) return true;
    return static_cast<std::size_t>(start) >= attrs_.size() || attrs_[start].is_line_break;
}

// The character the room of a line from `start` ends in, which goes down
// with what follows it: where that is inside a cluster (a letter and its
// marks), the cluster's start, for it goes down whole; and never the start
// itself, for a line takes one character even where none fits.
int ShapedParagraph::roomEnd(int start, int end, int room) const {
    int index = start, reached = 0;
    while (index < end && reached + drawn_[index] <= room) reached += drawn_[index++];
    while (index > start && index < end && !attrs_[index].is_cursor_position) --index;
    return index <= start ? start + 1 : index;
}

std::size_t ShapedParagraph::overlongSplit(std::size_t lineIndex) const {
    if (lineIndex >= lines_.size()) return 0;
    const Line& line = lines_[lineIndex];
    if (line.end <= line.start) return 0;
    const int room = roomOf(lineIndex);
    int width = 0;
    for (int c = line.start; c < line.end; ++c) width += drawn_[c];
    if (width <= room) return 0;
    const int index = roomEnd(line.start, line.end, room);
    int end = line.end;
    if (textCharacter(end - 1) == kLineSeparator) --end;
    if (index >= end) return 0;
    std::size_t split = offsetOf(index);
    // A line can be left too long though it holds a break opportunity that
    // fits; the word is split only when there is none.
    if (std::size_t opportunity =
            breakOpportunityBefore(offsetOf(index + 1), offsetOf(line.start), isClosingMark))
        return opportunity;
    return split;
}

// The split of an overlong line and, where that splits a word, the splits
// of the rest of the word that the next rounds of mending would make one by
// one: the rest goes down as a line of its own, too wide again, and splits
// where the room ends, line after line. Worked out from the widths the
// line has now, which the rest keeps when laid out apart (it is shaped
// from the same start of a run). A narrow frame otherwise takes a round of
// laying out the whole paragraph per line of the word. A line of characters
// that shape apart as they do together (a table's rule) is split so at
// once, whatever `wholeWord` asks: the splits are those the rounds would
// make, and a rule a thousand characters long would take as many rounds as
// it has lines.
ShapedParagraph::OverlongSplits ShapedParagraph::overlongSplits(std::size_t lineIndex,
                                                                bool wholeWord) const {
    OverlongSplits out;
    const std::size_t first = overlongSplit(lineIndex);
    if (!first) return out;
    out.splits.push_back(first);
    const Line& line = lines_[lineIndex];
    int start = characterAt(string_.byteOffset(first));
    // Split at a break opportunity, not inside a word: the next round lays
    // out what follows as it will.
    if (start <= line.start || start >= line.end || attrs_[start].is_line_break) return out;
    out.splitsWord = true;
    int end = line.end;
    if (textCharacter(end - 1) == kLineSeparator) --end;
    if (!wholeWord) {
        for (int c = line.start; c < end; ++c) {
            // A piece of a run of them (and spaces) shaped on its own is as
            // wide as its share of the run.
            const char32_t character = textCharacter(c);
            if (!isRuleCharacter(character) && character != U' ') return out;
        }
    }
    long rest = 0;
    for (int c = start; c < line.end; ++c) rest += drawn_[c];
    for (std::size_t next = lineIndex + 1;; ++next) {
        const int room = roomOf(next);
        if (rest <= room) {
            out.wholeWord = true;
            break;
        }
        const int index = roomEnd(start, line.end, room);
        if (index >= end || attrs_[index].is_line_break) break;
        const char32_t character = textCharacter(index);
        if (isClosingMark(character) ||
            breakOpportunityBefore(offsetOf(index + 1), offsetOf(start), isClosingMark))
            break;
        out.splits.push_back(offsetOf(index));
        for (int c = start; c < index; ++c) rest -= drawn_[c];
        start = index;
    }
    return out;
}

bool ShapedParagraph::fitsInLine(std::size_t start, std::size_t end, std::size_t lineIndex) const {
    if (lineIndex >= lines_.size()) return true;
    int first = characterAt(string_.byteOffset(start));
    int last = characterAt(string_.byteOffset(end));
    // Each character counts as wide as the cluster it is part of, as Pango
    // gives a character's position.
    long width = 0;
    const int count = static_cast<int>(drawn_.size());
    for (int c = first; c < last; ++c) {
        if (textCharacter(c) == kLineSeparator) continue;
        int from = c, to = c + 1;
        while (from > 0 && !attrs_[from].is_cursor_position) --from;
        while (to < count && !attrs_[to].is_cursor_position) ++to;
        for (int k = from; k < to; ++k) width += drawn_[k];
    }
    return width <= roomOf(lineIndex);
}

std::size_t ShapedParagraph::breakOpportunityBefore(std::size_t offset, std::size_t after,
                                                    bool (*skip)(char32_t)) const {
    int character = characterAt(string_.byteOffset(offset));
    int floor = characterAt(string_.byteOffset(after));
    while (character > floor) {
        --character;
        if (character <= floor) break;
        if (static_cast<std::size_t>(character) < attrs_.size() &&
            attrs_[character].is_line_break && !skip(textCharacter(character)))
            return offsetOf(character);
    }
    return 0;
}

}  // namespace text
