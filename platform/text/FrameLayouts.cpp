/*
 * Rebuilds, on the calling thread and under one context lease, the layouts behind a frame's lines.
 * Both maps are keyed by paragraph start and layout start, so lines from one piece of a paragraph
 * share an entry. layoutFor gets Pango layouts from ParagraphLayoutCache. shapedFor builds the
 * engine's own ShapedParagraph where that class handles the paragraph. The index helpers map
 * whole-string offsets through layoutFor.
 */
#include "platform/text/FrameLayouts.h"

#include "platform/text/ParagraphLayoutCache.h"

namespace text {

namespace {

const std::vector<std::size_t>& forcedBreaksOf(const LayoutLine& line) {
    // A shared empty list for lines without forced breaks, so a reference can always be returned.
    static const std::vector<std::size_t> none;
    return line.forcedBreaks ? *line.forcedBreaks : none;
}

}  // namespace

const ParagraphLayout& FrameLayouts::layoutFor(const LayoutLine& line) {
    auto key = std::make_pair(line.paragraph.start, line.layoutStart);
    // operator[] inserts an empty slot on first sight of a key, and the slot is filled at once
    // below.
    auto& slot = layouts_[key];
    if (!slot) {
        slot = ParagraphLayoutCache::layout(frame_.attributedString(), line.paragraph,
                                            line.layoutStart, frame_.frame().size, forDrawing_,
                                            forcedBreaksOf(line));
    }
    return *slot;
}

const ShapedParagraph* FrameLayouts::shapedFor(const LayoutLine& line) {
    if (line.table) return nullptr;
    const AttributedString& string = *frame_.attributedString();
    auto key = std::make_pair(line.paragraph.start, line.layoutStart);
    auto found = shaped_.find(key);
    if (found != shaped_.end()) return found->second.get();
    std::unique_ptr<ShapedParagraph> shaped;
    // A paragraph it does not handle is stored as null too, so the check runs once per key and
    // callers fall back to Pango.
    if (ShapedParagraph::handles(string, line.paragraph, line.layoutStart)) {
        shaped = std::make_unique<ShapedParagraph>(string, line.paragraph, line.layoutStart,
                                                   frame_.frame().size, forcedBreaksOf(line));
    }
    return shaped_.emplace(key, std::move(shaped)).first->second.get();
}

PangoLayoutLine* FrameLayouts::pangoLine(const LayoutLine& line) {
    if (line.table) return nullptr;  // a grid row is no line of its paragraph's layout
    return pango_layout_get_line_readonly(layoutFor(line).layout(),
                                          static_cast<int>(line.lineIndex));
}

int FrameLayouts::layoutIndex(const LayoutLine& line, std::size_t offset) {
    // First turns the offset into a byte offset in the whole string; the layout then maps that
    // byte offset into its own text.
    return layoutFor(line).layoutIndex(frame_.attributedString()->byteOffset(offset));
}

int FrameLayouts::characterIndex(const LayoutLine& line, std::size_t offset) {
    return layoutFor(line).characterIndex(frame_.attributedString()->byteOffset(offset));
}

}  // namespace text
