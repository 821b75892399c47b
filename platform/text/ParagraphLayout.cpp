#include "platform/text/ParagraphLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/foundation/Utf16.h"
#include "platform/text/EnginePaths.h"
#include "platform/text/HtmlConversion.h"
#include "platform/text/ParagraphAttributes.h"
#include "platform/text/ShapedParagraph.h"

namespace text {

namespace {

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Right:
            return PANGO_ALIGN_RIGHT;
        case TextAlignment::Center:
            return PANGO_ALIGN_CENTER;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

graphics::Size attachmentBoxSize(graphics::Size display, graphics::Size space) {
    if (display.width <= 0 || display.height <= 0) return display;
    double scale = 1.0;
    if (space.width > 0) scale = std::min(scale, space.width / display.width);
    if (space.height > 0) scale = std::min(scale, space.height / display.height);
    if (scale >= 1.0) return display;
    return {display.width * scale, display.height * scale};
}

ParagraphLayout::ParagraphLayout(const AttributedString& string, const ParagraphSpan& paragraph,
                                 std::size_t from, graphics::Size box, bool forDrawing,
                                 const std::vector<std::size_t>& forcedBreaks)
    : string_(string), paragraph_(paragraph) {
    const ParagraphBytes bytes = paragraphBytes(string, paragraph, from);
    atParagraphStart_ = bytes.from == paragraph.start;
    std::string_view text(string.string().data() + bytes.byteFrom, bytes.byteEnd - bytes.byteFrom);
    build(bytes, holdsCjk(text), box, forDrawing, forcedBreaks, atParagraphStart_, false);
}

ParagraphLayout::ParagraphLayout(const AttributedString& string, const ParagraphSpan& paragraph,
                                 std::size_t from, const ParagraphPiece& piece, graphics::Size box)
    : string_(string), paragraph_(paragraph) {
    const ParagraphBytes whole = paragraphBytes(string, paragraph, from);
    ParagraphBytes bytes = paragraphBytes(string, paragraph, std::max(piece.start, whole.from));
    bytes.byteEnd = std::clamp(string.byteOffset(piece.end), bytes.byteFrom, bytes.byteEnd);
    const bool continuesLine = bytes.from > whole.from;
    atParagraphStart_ = whole.from == paragraph.start && !continuesLine;
    build(bytes, piece.cjkContext, box, false, {}, whole.from == paragraph.start, continuesLine);
}

// The paragraph's style, base font and language are those of its first
// character (its line break when it is empty). Pango measures an empty line,
// and fonts' metrics, in the context's language: the paragraph's where it
// holds CJK text, so a Japanese book loads no Chinese face to measure one,
// and else one whose sample text is Latin, so a book in English loads no CJK
// face for its lines of Latin.
void ParagraphLayout::build(const ParagraphBytes& bytes, bool cjkContext, graphics::Size box,
                            bool forDrawing, const std::vector<std::size_t>& forcedBreaks,
                            bool atParagraphStart, bool continuesLine) {
    from_ = bytes.from;
    byteFrom_ = bytes.byteFrom;
    byteEnd_ = bytes.byteEnd;
    const TextAttributes* first = string_.attributesAt(paragraph_.start);
    layout_ = pango_layout_new(
        lease_.context(cjkContext ? (first ? first->language : std::string()) : kLatinLanguage));
    countEnginePath(EnginePath::PangoLayoutsMade);
    setText(forcedBreaks);
    if (first && first->paragraphStyle) style_ = *first->paragraphStyle;
    if (first) {
        pango_layout_set_font_description(layout_, describeFont(first->font).get());
    }
    applyStyle(box, atParagraphStart, continuesLine);
    breakChanges_ = cjkBreakChanges(pango_layout_get_text(layout_),
                                    first && keepsMiddleDotsInLine(first->language));
    applyAttributes(forDrawing);
    if (style_.alignment == TextAlignment::Justified) justify();
}

PangoContext* ParagraphLayout::context() const {
    return pango_layout_get_context(layout_);
}

ParagraphLayout::~ParagraphLayout() {
    g_object_unref(layout_);
}

void ParagraphLayout::setText(const std::vector<std::size_t>& forcedBreaks) {
    std::string_view source(string_.string().data() + byteFrom_, byteEnd_ - byteFrom_);
    if (forcedBreaks.empty()) {
        pango_layout_set_text(layout_, source.data(), static_cast<int>(source.size()));
        return;
    }
    const std::string text =
        textWithBreaks(string_, byteFrom_, byteEnd_, forcedBreaks, breakBytes_);
    pango_layout_set_text(layout_, text.data(), static_cast<int>(text.size()));
}

int ParagraphLayout::layoutIndex(std::size_t stringByte) const {
    return static_cast<int>(indexWithBreaks(stringByte, byteFrom_, byteEnd_, breakBytes_, true));
}

int ParagraphLayout::characterIndex(std::size_t stringByte) const {
    return static_cast<int>(indexWithBreaks(stringByte, byteFrom_, byteEnd_, breakBytes_, false));
}

std::size_t ParagraphLayout::stringByte(std::size_t layoutIndex) const {
    std::size_t separator = sizeof kLineSeparatorUtf8 - 1;
    std::size_t byte = byteFrom_ + layoutIndex;
    for (std::size_t k = 0; k < breakBytes_.size(); ++k) {
        std::size_t inLayout = breakBytes_[k] - byteFrom_ + k * separator;
        if (inLayout >= layoutIndex) break;
        byte = layoutIndex < inLayout + separator ? breakBytes_[k] : byte - separator;
    }
    return std::min(byte, byteEnd_);
}

// A piece that continues the lines of a layout from `atParagraphStart` has
// the room and the origin that layout gives its lines after the first.
void ParagraphLayout::applyStyle(graphics::Size box, bool atParagraphStart, bool continuesLine) {
    double first = atParagraphStart ? style_.firstLineHeadIndent : style_.headIndent;
    originX_ = std::max(0.0, std::min(first, style_.headIndent));
    double indent = first - style_.headIndent;
    double width = std::max(1.0, box.width - originX_ - std::max(0.0, style_.tailIndent));
    if (continuesLine) {
        pango_layout_set_width(layout_, pangoUnits(width) + std::min(0, pangoUnits(indent)));
        pango_layout_set_indent(layout_, 0);
    } else {
        pango_layout_set_width(layout_, pangoUnits(width));
        pango_layout_set_indent(layout_, pangoUnits(indent));
    }
    // Words are split by overlongSplit only, where a word alone is wider than
    // the line, and without the hyphen Pango would add.
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD);
    pango_layout_set_alignment(layout_, pangoAlignment(style_.alignment));
    // Justified lines are filled by justify(): Pango would put all the extra
    // room of a CJK line into its one space.
    pango_layout_set_justify(layout_, FALSE);
    space_ = {std::max(1.0, width - std::abs(indent)), box.height};

    const std::vector<int> stops = tabStops(style_, originX_, width);
    PangoTabArray* tabs = pango_tab_array_new(static_cast<int>(stops.size()), FALSE);
    for (std::size_t i = 0; i < stops.size(); ++i)
        pango_tab_array_set_tab(tabs, static_cast<int>(i), PANGO_TAB_LEFT, stops[i]);
    pango_layout_set_tabs(layout_, tabs);
    pango_tab_array_free(tabs);
}

void ParagraphLayout::applyAttributes(bool forDrawing) {
    PangoAttrList* list = paragraphAttributes(
        context(), pango_layout_get_font_description(layout_), string_, paragraph_.start, from_,
        byteFrom_, byteEnd_, [this](std::size_t byte) { return layoutIndex(byte); }, space_,
        forDrawing);
    addBreakChanges(list);
    pango_layout_set_attributes(layout_, list);
    pango_attr_list_unref(list);
}

// The room a line has: the layout's width less the indent that applies to it.
int ParagraphLayout::roomOf(PangoLayoutLine* line) const {
    int room = pango_layout_get_width(layout_);
    int indent = pango_layout_get_indent(layout_);
    if (indent > 0 && line->is_paragraph_start)
        room -= indent;
    else if (indent < 0 && !line->is_paragraph_start)
        room += indent;
    return room;
}

// Fills each line but the last one of the paragraph, and those before a line
// break of the text, to the full width. The extra room goes, in equal parts,
// into every space and every gap next to a character of a script set without
// spaces (CJK), so a CJK line is spaced between its characters and a Latin
// line between its words. A line with neither keeps its natural width; so
// does a right-to-left line.
void ParagraphLayout::justify() {
    struct Cluster {
        PangoGlyphInfo* last;  // the glyph the cluster's extra room follows
        char32_t character;
    };
    const char* text = pango_layout_get_text(layout_);
    int index = 0;
    for (GSList* l = pango_layout_get_lines(layout_); l; l = l->next, ++index) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        if (!l->next || startsAfterBreak(static_cast<std::size_t>(index) + 1)) continue;
        if (line->resolved_dir == PANGO_DIRECTION_RTL) continue;
        std::vector<Cluster> clusters;
        int natural = 0;
        bool rightToLeft = false;
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            rightToLeft = rightToLeft || (run->item->analysis.level % 2) != 0;
            PangoGlyphString* glyphs = run->glyphs;
            for (int g = 0; g < glyphs->num_glyphs; ++g) {
                natural += glyphs->glyphs[g].geometry.width;
                bool lastOfCluster = g + 1 == glyphs->num_glyphs ||
                                     glyphs->log_clusters[g + 1] != glyphs->log_clusters[g];
                if (!lastOfCluster) continue;
                const char* at = text + run->item->offset + glyphs->log_clusters[g];
                clusters.push_back({&glyphs->glyphs[g], g_utf8_get_char(at)});
            }
        }
        if (rightToLeft) continue;
        // Spaces at the end of a line take no room: the line ends at its text.
        while (!clusters.empty() && (g_unichar_isspace(clusters.back().character) ||
                                     clusters.back().character == 0x2028)) {
            natural -= clusters.back().last->geometry.width;
            clusters.back().last->geometry.width = 0;
            clusters.pop_back();
        }
        int extra = roomOf(line) - natural;
        if (extra <= 0 || clusters.size() < 2) continue;
        std::vector<PangoGlyphInfo*> gaps;
        for (std::size_t i = 0; i + 1 < clusters.size(); ++i) {
            char32_t c = clusters[i].character;
            if (isExpandableSpace(c) || isSetSolid(c) || isSetSolid(clusters[i + 1].character))
                gaps.push_back(clusters[i].last);
        }
        if (gaps.empty()) continue;
        const int count = static_cast<int>(gaps.size());
        for (int i = 0; i < count; ++i)
            gaps[i]->geometry.width += extra / count + (i < extra % count ? 1 : 0);
    }
}

void setLineRanges(std::vector<LineMetrics>& lines, const std::vector<std::size_t>& byteStarts,
                   std::string_view text, std::size_t from, std::size_t end, bool atStart) {
    std::size_t offset = from;
    std::size_t previousByte = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t byte = std::min(byteStarts[i], text.size());
        offset += foundation::utf16Length(text.substr(previousByte, byte - previousByte));
        previousByte = byte;
        lines[i].start = offset;
        lines[i].paragraphStart = atStart && i == 0;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t next = i + 1 < lines.size() ? lines[i + 1].start : end;
        lines[i].length = next - lines[i].start;
    }
}

ParagraphLines ParagraphLayout::lines() const {
    ParagraphLines out;
    const bool atStart = atParagraphStart_;
    for (std::size_t byte : breakBytes_) out.forcedBreaks.push_back(string_.utf16Offset(byte));
    out.spacingBefore = atStart ? style_.paragraphSpacingBefore : 0;
    out.spacingAfter = style_.paragraphSpacing;
    std::vector<std::size_t> byteStarts;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        int baseline = pango_layout_iter_get_baseline(iter);
        LineMetrics metrics;
        metrics.x = originX_ + logical.x / double(PANGO_SCALE);
        metrics.width = logical.width / double(PANGO_SCALE);
        metrics.ascent = (baseline - logical.y) / double(PANGO_SCALE);
        metrics.descent = (logical.y + logical.height - baseline) / double(PANGO_SCALE);
        if (metrics.height() < style_.lineHeight) {
            double extra = style_.lineHeight - metrics.height();
            metrics.ascent += extra / 2;
            metrics.descent += extra / 2;
        }
        out.lines.push_back(metrics);
        byteStarts.push_back(stringByte(static_cast<std::size_t>(line->start_index)) - byteFrom_);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    setLineRanges(out.lines, byteStarts,
                  std::string_view(string_.string().data() + byteFrom_, byteEnd_ - byteFrom_),
                  from_, paragraph_.end(), atStart);
    return out;
}

bool ParagraphLayout::startsAfterBreak(std::size_t lineIndex) const {
    if (lineIndex == 0) return true;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, static_cast<int>(lineIndex));
    if (!line) return false;
    std::size_t byte = stringByte(static_cast<std::size_t>(line->start_index));
    if (std::binary_search(breakBytes_.begin(), breakBytes_.end(), byte)) return false;
    const std::string& text = string_.string();
    const std::size_t separator = sizeof kLineSeparatorUtf8 - 1;
    return byte >= separator && text.compare(byte - separator, separator, kLineSeparatorUtf8) == 0;
}

const std::vector<PangoLogAttr>& ParagraphLayout::ruleBreaks() const {
    // Pango's layout analyses each run of one font on its own, which allows
    // breaks at the edges of runs that the rules forbid (next to a no-break
    // space, say); the text is analysed here as a whole.
    if (ruleBreaks_.empty()) {
        const char* text = pango_layout_get_text(layout_);
        int length = static_cast<int>(std::strlen(text));
        ruleBreaks_.resize(static_cast<std::size_t>(g_utf8_strlen(text, length)) + 1);
        characterStarts_.reserve(ruleBreaks_.size());
        for (const char* at = text; at < text + length; at = g_utf8_next_char(at))
            characterStarts_.push_back(static_cast<int>(at - text));
        characterStarts_.push_back(length);
        pango_get_log_attrs(text, length, -1, pango_context_get_language(context()),
                            ruleBreaks_.data(), static_cast<int>(ruleBreaks_.size()));
        applyBreakChanges(breakChanges_, ruleBreaks_.data());
    }
    return ruleBreaks_;
}

// Pango's layout breaks by its own answers, which the rules' changes reach
// through attributes: a break it lacks begins a word, at whose edges Pango
// breaks (the word runs to the next break the rules allow, so that it takes
// none away); a break it must not make is inside a stretch that allows none,
// from the character before to the one after.
void ParagraphLayout::addBreakChanges(PangoAttrList* list) const {
    if (breakChanges_.empty()) return;
    const auto& breaks = ruleBreaks();
    const char* text = pango_layout_get_text(layout_);
    const auto count = static_cast<int>(breaks.size()) - 1;
    // The changes come in order: the text is walked once.
    const char* at = text;
    int character = 0;
    for (const BreakChange& change : breakChanges_) {
        const int first = change.allowed ? change.character : change.character - 1;
        at = g_utf8_offset_to_pointer(at, first - character);
        character = first;
        int last = change.character + 1;
        PangoAttribute* attribute = nullptr;
        if (change.allowed) {
            while (last < count && !breaks[last].is_line_break) ++last;
            attribute = pango_attr_word_new();
        } else {
            attribute = pango_attr_allow_breaks_new(FALSE);
        }
        attribute->start_index = static_cast<guint>(at - text);
        attribute->end_index =
            static_cast<guint>(g_utf8_offset_to_pointer(at, last - first) - text);
        pango_attr_list_insert(list, attribute);
    }
}

long ParagraphLayout::characterNumber(int layoutIndex) const {
    ruleBreaks();
    return std::lower_bound(characterStarts_.begin(), characterStarts_.end(), layoutIndex) -
           characterStarts_.begin();
}

bool ParagraphLayout::startsAtBreakOpportunity(std::size_t lineIndex) const {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, static_cast<int>(lineIndex));
    if (!line) return true;
    if (std::binary_search(breakBytes_.begin(), breakBytes_.end(),
                           stringByte(static_cast<std::size_t>(line->start_index))))
        return true;
    const auto& attrs = ruleBreaks();
    auto character = static_cast<std::size_t>(characterNumber(line->start_index));
    return character >= attrs.size() || attrs[character].is_line_break;
}

std::size_t ParagraphLayout::overlongSplit(std::size_t lineIndex) const {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, static_cast<int>(lineIndex));
    if (!line || line->length <= 0) return 0;
    const int room = roomOf(line);
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    if (logical.width <= room) return 0;
    // The character the room ends in goes down, with what follows it; right
    // to left, the room is measured from the right edge.
    bool rightToLeft = line->resolved_dir == PANGO_DIRECTION_RTL;
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(line, rightToLeft ? logical.width - room : room, &index,
                                 &trailing);
    const char* text = pango_layout_get_text(layout_);
    // A line the previous round ended with a break holds its separator,
    // which is no character of the line's.
    int end = line->start_index + line->length;
    const int separator = sizeof kLineSeparatorUtf8 - 1;
    if (line->length >= separator &&
        std::memcmp(text + end - separator, kLineSeparatorUtf8, separator) == 0)
        end -= separator;
    if (index <= line->start_index) {
        // Not even one character fits: it takes the line alone.
        index = static_cast<int>(g_utf8_next_char(text + line->start_index) - text);
    }
    if (index >= end) return 0;
    std::size_t split = string_.utf16Offset(stringByte(static_cast<std::size_t>(index)));
    // Pango can leave a line too long though it holds a break opportunity
    // that fits; the word is split only when there is none.
    auto start = static_cast<std::size_t>(line->start_index);
    std::size_t lineStart = string_.utf16Offset(stringByte(start));
    if (std::size_t opportunity = breakOpportunityBefore(
            string_.utf16Offset(
                stringByte(static_cast<std::size_t>(g_utf8_next_char(text + index) - text))),
            lineStart, isClosingMark))
        return opportunity;
    return split;
}

bool ParagraphLayout::fitsInLine(std::size_t start, std::size_t end, std::size_t lineIndex) const {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, static_cast<int>(lineIndex));
    if (!line) return true;
    const char* text = pango_layout_get_text(layout_);
    const char* at = text + characterIndex(string_.byteOffset(start));
    const char* stop = text + characterIndex(string_.byteOffset(end));
    long width = 0;
    for (; at < stop; at = g_utf8_next_char(at)) {
        if (g_utf8_get_char(at) == 0x2028) continue;  // a break of an earlier round
        PangoRectangle position;
        pango_layout_index_to_pos(layout_, static_cast<int>(at - text), &position);
        width += std::abs(position.width);
    }
    return width <= roomOf(line);
}

std::size_t ParagraphLayout::breakOpportunityBefore(std::size_t offset, std::size_t after,
                                                    bool (*skip)(char32_t)) const {
    const auto& attrs = ruleBreaks();
    const long count = static_cast<long>(attrs.size());
    const char* text = pango_layout_get_text(layout_);
    const char* position = text + characterIndex(string_.byteOffset(offset));
    const char* floor = text + characterIndex(string_.byteOffset(after));
    long character = characterNumber(static_cast<int>(position - text));
    while (position > floor) {
        position = g_utf8_prev_char(position);
        --character;
        if (position <= floor) break;
        if (character < count && attrs[character].is_line_break &&
            !skip(g_utf8_get_char(position))) {
            return string_.utf16Offset(stringByte(static_cast<std::size_t>(position - text)));
        }
    }
    return 0;
}

namespace {

// The character that begins at an offset; 0 at the end of the string.
char32_t characterAt(const AttributedString& string, std::size_t offset) {
    std::string_view text = string.string();
    std::size_t byte = string.byteOffset(offset);
    if (byte >= text.size()) return 0;
    // Four bytes hold any character; what follows it does not matter.
    std::u16string units = foundation::toUtf16(text.substr(byte, 4));
    char16_t high = units[0];
    if (high >= 0xD800 && high < 0xDC00 && units.size() > 1 && units[1] >= 0xDC00 &&
        units[1] < 0xE000)
        return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
    return high;
}

// The offset where the character before `offset` starts.
std::size_t previousCharacter(const AttributedString& string, std::size_t offset) {
    return string.utf16Offset(
        foundation::previousCharacterStart(string.string(), string.byteOffset(offset)));
}

// The offset where the character after the one at `offset` starts.
std::size_t nextCharacter(const AttributedString& string, std::size_t offset) {
    return offset + (characterAt(string, offset) > 0xFFFF ? 2 : 1);
}

}  // namespace

namespace {

using Mends = std::vector<std::pair<std::size_t, std::size_t>>;  // new break, replacing up to

// The mends a round makes to the first `lineCount` lines of a layout: the
// first faulty line after every line break of the text is mended (the lines
// up to the next break depend on it). A layout that tells which lines begin
// at a forced break of the rounds before has the first faulty line after
// each of those mended too: the lines after a forced break are set apart
// from those before it, so a round per break would mend each the same,
// one after the other. Not after a line that begins with a closing mark,
// whose mend moves the break before it back into the line before.
template <class Layout>
Mends mendsOf(const Layout& layout, const ParagraphLines& lines, const AttributedString& string,
              const ParagraphSpan& paragraph, bool wholeWords, std::size_t lineCount) {
    Mends mends;
    bool mended = false;
    // The last line mended was a word split to its end: the line after
    // it begins where it does now if its own first word is too wide for
    // a line, and is mended in the same round.
    bool wordSplit = false;
    for (std::size_t i = 0; i < lineCount; ++i) {
        const LineMetrics& line = lines.lines[i];
        bool afterBreak = layout.startsAfterBreak(i);
        auto beginsWithClosingMark = [&] {
            return line.length > 0 && line.start < paragraph.start + paragraph.length &&
                   isClosingMark(characterAt(string, line.start));
        };
        bool setApart = afterBreak;
        if constexpr (requires { layout.startsAtForcedBreak(i); }) {
            if (!setApart && mended && layout.startsAtForcedBreak(i))
                setApart = !beginsWithClosingMark();
        }
        if (setApart) mended = wordSplit = false;
        if (mended && !wordSplit) continue;
        const bool closing = beginsWithClosingMark();
        if constexpr (requires { layout.overlongSplits(i, true); }) {
            if (mended) {
                wordSplit = false;
                if (closing || !layout.startsAtBreakOpportunity(i)) continue;
                auto split = layout.overlongSplits(i, wholeWords);
                if (!split.splitsWord) continue;
                mends.emplace_back(line.start, line.start);
                for (std::size_t at : split.splits) mends.emplace_back(at, at);
                wordSplit = split.wholeWord;
                continue;
            }
        }
        if (!afterBreak && (closing || !layout.startsAtBreakOpportunity(i))) {
            // The line goes back to the last break opportunity in the
            // line before; closing marks take the word before them along.
            std::size_t previous = lines.lines[i - 1].start;
            std::size_t earlier =
                layout.breakOpportunityBefore(line.start, previous, isClosingMark);
            if (earlier == 0 && closing) {
                // A word split over lines: a character goes down instead,
                // and the word keeps beginning its line.
                earlier = previousCharacter(string, line.start);
                while (earlier > previous && isClosingMark(characterAt(string, earlier)))
                    earlier = previousCharacter(string, earlier);
                // Where the character and its marks are wider than the
                // line, the mark begins the line: no line overflows.
                std::size_t marksEnd = line.start;
                while (marksEnd < paragraph.start + paragraph.length &&
                       isClosingMark(characterAt(string, marksEnd)))
                    marksEnd = nextCharacter(string, marksEnd);
                if (!layout.fitsInLine(earlier, marksEnd, i)) earlier = 0;
                if (earlier > previous && !layout.startsAfterBreak(i - 1))
                    mends.emplace_back(previous, previous);
            }
            if (earlier > previous) {
                mends.emplace_back(earlier, line.start);
                mended = true;
                wordSplit = false;
                continue;
            }
        }
        if constexpr (requires { layout.overlongSplits(i, true); }) {
            // Past the budget, the rest of a split word is split as far
            // as it can be told.
            auto split = layout.overlongSplits(i, wholeWords);
            if (!split.splits.empty()) {
                if (!afterBreak) mends.emplace_back(line.start, line.start);
                for (std::size_t at : split.splits) mends.emplace_back(at, at);
                mended = true;
                wordSplit = split.splitsWord && split.wholeWord;
            }
        } else if (std::size_t split = layout.overlongSplit(i)) {
            // The line keeps its start, which the split word begins.
            if (!afterBreak) mends.emplace_back(line.start, line.start);
            mends.emplace_back(split, split);
            mended = true;
        }
    }
    return mends;
}

void applyMends(const Mends& mends, std::vector<std::size_t>& breaks) {
    for (auto [at, upTo] : mends) {
        breaks.erase(std::upper_bound(breaks.begin(), breaks.end(), at),
                     std::upper_bound(breaks.begin(), breaks.end(), upTo));
        if (!std::binary_search(breaks.begin(), breaks.end(), at))
            breaks.insert(std::upper_bound(breaks.begin(), breaks.end(), at), at);
    }
}

// The rounds of mending a paragraph may take, of `length` characters laid
// out with `Layout`.
template <class Layout>
long mostRoundsOf(long length) {
    // A word split over many lines takes a round per line, so a narrow frame
    // (a table's column) can need about a round per character; the bound
    // only guards against mends that undo each other.
    long mostRounds = 64 + 4 * length;
    if constexpr (!requires(const Layout& layout) { layout.overlongSplits(0, true); }) {
        // Pango's layout of a whole paragraph per round is dear, and its
        // words are split a line per round: past a budget of characters laid
        // out, the lines are taken as they are, a word too wide for a frame
        // narrower than it running past the frame's edge.
        constexpr long kPangoBudget = 1 << 18;
        mostRounds = std::min(mostRounds, std::max(64L, kPangoBudget / std::max(length, 1L)));
    }
    return mostRounds;
}

long lengthFrom(const ParagraphSpan& paragraph, std::size_t from) {
    return static_cast<long>(paragraph.start + paragraph.length -
                             std::min(from, paragraph.start + paragraph.length));
}

// Lays the paragraph out with `Layout` (a ParagraphLayout, or a
// ShapedParagraph, which sets the lines the same way), mending the lines
// the rules forbid with forced breaks, from the `breaks` of the rounds
// already made. `make` gives a round's layout from its breaks and the last
// round's layout, which it may set again instead of making one.
template <class Layout, class Make>
ParagraphLines breakParagraph(const AttributedString& string, const ParagraphSpan& paragraph,
                              std::size_t from, const Make& make,
                              std::vector<std::size_t> breaks = {}, long firstRound = 0) {
    const long length = lengthFrom(paragraph, from);
    const long mostRounds = mostRoundsOf<Layout>(length);
    // Past a budget of characters laid out, a word split over lines is
    // split to its end in one round, and the word of the next line with it
    // where that cannot change where the line begins, from the widths the
    // line has now. A piece laid out on its own can be a little narrower or
    // wider than its share of the line (a kerned pair cut), so the lines can
    // differ by a character from those of a round per line; but a frame
    // narrower than the words of a long paragraph would otherwise lay the
    // whole paragraph out again for each of its lines.
    constexpr long kLineByLineBudget = 1 << 16;
    std::unique_ptr<Layout> made;
    for (long round = firstRound;; ++round) {
        made = make(breaks, std::move(made));
        const Layout& layout = *made;
        // A layout that tells its lines' starts alone is measured only once
        // its lines are the last.
        constexpr bool startsAlone = requires {
            layout.lineStarts();
        };
        ParagraphLines lines;
        if constexpr (startsAlone)
            lines = layout.lineStarts();
        else
            lines = layout.lines();
        Mends mends;
        if (round < mostRounds) {
            const bool wholeWords = round * length >= kLineByLineBudget;
            mends = mendsOf(layout, lines, string, paragraph, wholeWords, lines.lines.size());
        }
        if (mends.empty()) {
            if constexpr (startsAlone) return layout.linesFrom(std::move(lines));
            return lines;
        }
        applyMends(mends, breaks);
    }
}

// Whether a paragraph's text holds a line break of its own (a line or
// paragraph separator, a carriage return...), after which Pango's layout
// sets the lines apart.
bool holdsLineBreak(std::string_view text) {
    for (char c : text) {
        if (c == '\r' || c == '\v' || c == '\f') return true;
    }
    return text.find("\u2028") != std::string_view::npos ||
           text.find("\u2029") != std::string_view::npos ||
           text.find("\u0085") != std::string_view::npos;
}

// Where a piece of the text from byte `start`, about `size` bytes long, is
// cut: after a space where there is one in its second half (words stay
// whole, and so do the runs a dictionary breaks), else at a character's
// start.
std::size_t pieceCut(std::string_view text, std::size_t start, std::size_t size) {
    std::size_t cut = start + size;
    if (cut >= text.size()) return text.size();
    for (std::size_t at = cut; at > start + size / 2; --at) {
        if (text[at - 1] == ' ') return at;
    }
    while (cut > start && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

// The direction Pango's layout gives a paragraph of the text: that of its
// first strong character, as Pango finds it.
PangoDirection baseDirection(std::string_view text) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    return pango_find_base_dir(text.data(), static_cast<int>(text.size()));
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// The rounds of mending made on pieces of a paragraph laid out by Pango:
// the mends and the number of rounds they took.
struct PieceMending {
    std::vector<std::size_t> breaks;
    long rounds = 0;
};

// Mends a paragraph that Pango's layout sets, round by round as
// breakParagraph does, but lays out only a piece of the text in each round.
// The lines after a line break of the text are set apart from those before
// it, so the lines before a round's last mend keep the breaks the rounds
// before gave them, and the next round has only the text after that mend
// to look at; that text is laid out a piece at a time, growing until a
// faulty line shows or the paragraph ends, the last lines of a piece short
// of the end left for the next one (their breaks can depend on what
// follows). The whole layout with the mends found is then checked as
// breakParagraph checks a round; a paragraph whose pieces could be set
// otherwise than as part of the whole (one with line breaks of its own, a
// piece whose text would take another direction, or one that begins with a
// closing mark or a mark of the character before) is left to it from where
// the pieces stopped.
PieceMending mendInPieces(const AttributedString& string, const ParagraphSpan& paragraph,
                          std::size_t from, graphics::Size box) {
    PieceMending mending;
    const ParagraphBytes bytes = paragraphBytes(string, paragraph, from);
    const std::string_view whole(string.string().data(), bytes.byteEnd);
    const std::string_view text = whole.substr(bytes.byteFrom);
    if (holdsLineBreak(text)) return mending;
    const long mostRounds = mostRoundsOf<ParagraphLayout>(lengthFrom(paragraph, from));
    const PangoDirection direction = baseDirection(text);
    const bool cjk = holdsCjk(text);
    constexpr std::size_t kFirstPiece = 2048;  // bytes
    std::size_t start = bytes.byteFrom;
    while (mending.rounds < mostRounds) {
        Mends mends;
        for (std::size_t size = kFirstPiece;; size *= 2) {
            const std::size_t cut = pieceCut(whole, start, size);
            if (baseDirection(whole.substr(start, cut - start)) != direction) return mending;
            ParagraphLayout piece(string, paragraph, from,
                                  {string.utf16Offset(start), string.utf16Offset(cut), cjk}, box);
            const ParagraphLines lines = piece.lines();
            const bool last = cut == whole.size();
            const std::size_t settled =
                last ? lines.lines.size()
                     : lines.lines.size() - std::min<std::size_t>(lines.lines.size(), 3);
            mends = mendsOf(piece, lines, string, paragraph, false, settled);
            if (!mends.empty() || last) break;
        }
        if (mends.empty()) break;
        applyMends(mends, mending.breaks);
        ++mending.rounds;
        std::size_t next = 0;
        for (const auto& mend : mends) next = std::max(next, mend.first);
        start = string.byteOffset(next);
        // A line that a forced break makes begin with a closing mark (one
        // too wide to go down with the character before it) is looked at
        // again with the line before it, which the piece does not hold; a
        // mark split from its base is shaped with the base before it.
        const char32_t first = characterAt(string, next);
        if (isClosingMark(first) || joinsPrevious(first)) break;
    }
    return mending;
}

// Drawing lays the paragraph out with Pango's layout, which can break a
// line a character apart from the engine's own breaker (where a kerned pair
// is cut, Pango's choice depends on what it laid out before): each line
// that does not begin after a space or a line break of the text is made to
// begin there. (After a space Pango breaks alike; a break forced there would
// count the space, which a wrapped line leaves out.)
void forceLineStarts(const AttributedString& string, ParagraphLines& lines) {
    std::vector<std::size_t> breaks = lines.forcedBreaks;
    for (std::size_t i = 1; i < lines.lines.size(); ++i) {
        std::size_t start = lines.lines[i].start;
        char32_t before = characterAt(string, previousCharacter(string, start));
        if (g_unichar_isspace(before) || before == 0x2028) continue;
        breaks.push_back(start);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    lines.forcedBreaks = std::move(breaks);
}

}  // namespace

ParagraphLines layOutParagraph(const AttributedString& string, const ParagraphSpan& paragraph,
                               std::size_t from, graphics::Size box) {
    if (ShapedParagraph::handles(string, paragraph, from)) {
        countEnginePath(EnginePath::EngineBreaker);
        ParagraphLines lines = breakParagraph<ShapedParagraph>(
            string, paragraph, from,
            [&](const std::vector<std::size_t>& breaks, std::unique_ptr<ShapedParagraph> previous) {
                // A round that only adds breaks between plain characters is
                // set in the last one's paragraph; any other is made anew,
                // with its items' shaping.
                if (previous && previous->takeBreaks(breaks)) return previous;
                return std::make_unique<ShapedParagraph>(string, paragraph, from, box, breaks,
                                                         previous.get());
            });
        forceLineStarts(string, lines);
        return lines;
    }
    countEnginePath(EnginePath::PangoLayout);
    return layOutParagraphWithPango(string, paragraph, from, box);
}

namespace {

// Makes the whole paragraph's layout with the breaks of a round.
auto wholeLayouts(const AttributedString& string, const ParagraphSpan& paragraph, std::size_t from,
                  graphics::Size box) {
    return [&string, &paragraph, from, box](const std::vector<std::size_t>& breaks,
                                            std::unique_ptr<ParagraphLayout> previous) {
        previous.reset();
        return std::make_unique<ParagraphLayout>(string, paragraph, from, box, false, breaks);
    };
}

}  // namespace

ParagraphLines layOutParagraphWithPango(const AttributedString& string,
                                        const ParagraphSpan& paragraph, std::size_t from,
                                        graphics::Size box) {
    PieceMending mending = mendInPieces(string, paragraph, from, box);
    return breakParagraph<ParagraphLayout>(string, paragraph, from,
                                           wholeLayouts(string, paragraph, from, box),
                                           std::move(mending.breaks), mending.rounds);
}

ParagraphLines layOutParagraphWithPangoWhole(const AttributedString& string,
                                             const ParagraphSpan& paragraph, std::size_t from,
                                             graphics::Size box) {
    return breakParagraph<ParagraphLayout>(string, paragraph, from,
                                           wholeLayouts(string, paragraph, from, box));
}

}  // namespace text
