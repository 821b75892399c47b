#pragma once
// One paragraph of styled text laid out by Pango in the calling thread's
// context: its lines and their metrics. The layouter keeps only the metrics;
// drawing and run geometry lay the paragraph out again on their own thread
// with the same settings, which gives the same lines.

#include <pango/pango.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/graphics/FontSystem.h"
#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CjkBreakRules.h"
#include "platform/text/ParagraphAttributes.h"

namespace text {

// A paragraph of the string: its characters up to, not including, its line
// break, which it has unless it is the last one of an unterminated string.
struct ParagraphSpan {
    std::size_t start = 0;   // UTF-16
    std::size_t length = 0;  // UTF-16, without the line break
    std::size_t byteStart = 0;
    std::size_t byteLength = 0;
    bool terminated = false;

    std::size_t end() const { return start + length + (terminated ? 1 : 0); }
};

struct TableGeometry;

struct LineMetrics {
    std::size_t start = 0;  // UTF-16 offsets in the whole string
    std::size_t length = 0;
    double x = 0;  // left edge of the line's logical box, from the box's left edge
    double width = 0;
    double ascent = 0;  // with any extra line height
    double descent = 0;
    bool paragraphStart = false;
    // A row of a table laid out as a grid: the whole row is this one line.
    std::shared_ptr<const TableGeometry> table;

    double height() const { return ascent + descent; }
};

struct ParagraphLines {
    std::vector<LineMetrics> lines;
    double spacingBefore = 0;
    double spacingAfter = 0;
    // Offsets where a line was made to break (see layOutParagraph).
    std::vector<std::size_t> forcedBreaks;
};

// Gives `lines` their UTF-16 starts and lengths from the bytes where each
// starts in `text`, the paragraph's bytes laid out from offset `from`: a line
// runs from its start to the next one's, the last to `end` (the paragraph's
// end, with its line break), so that the lines tile the paragraph. The first
// begins the paragraph when `atStart`.
void setLineRanges(std::vector<LineMetrics>& lines, const std::vector<std::size_t>& byteStarts,
                   std::string_view text, std::size_t from, std::size_t end, bool atStart);

// The box an attachment takes in a line: its display size, scaled down to fit
// the space the paragraph has, so an image never overflows a page.
graphics::Size attachmentBoxSize(graphics::Size display, graphics::Size space);

// Lays out a paragraph (from `from` on) into lines. Lines break where the
// Unicode line-breaking rules allow; a word is split only when it alone is
// wider than the line, at the last character that fits, and nothing is added
// to the text there (no hyphen: code and identifiers stay as written). Where a
// line would begin with closing punctuation ("，" "。" "」" "…"...), the break
// moves to the previous break opportunity in the line before, or, where it
// has none, one character earlier, so that character goes down with the mark:
// no line starts with a closing mark.
ParagraphLines layOutParagraph(const AttributedString& string, const ParagraphSpan& paragraph,
                               std::size_t from, graphics::Size box);
// The same, every paragraph laid out by Pango's layout: the reference the
// engine's own line breaker (used where the text allows) agrees with.
ParagraphLines layOutParagraphWithPango(const AttributedString& string,
                                        const ParagraphSpan& paragraph, std::size_t from,
                                        graphics::Size box);
// The same, each round of mending laying the whole paragraph out: the
// reference the rounds laid out a piece at a time agree with, at a cost
// that grows with the square of the paragraph's length.
ParagraphLines layOutParagraphWithPangoWhole(const AttributedString& string,
                                             const ParagraphSpan& paragraph, std::size_t from,
                                             graphics::Size box);

// A stretch of a paragraph that begins after a line break of the text (one
// of the string's, or one forced): laid out alone, it has the lines the
// paragraph's whole layout has there, but for its last few lines where
// `end` falls short of the paragraph's end (their breaks can depend on the
// text after them). `cjkContext` tells whether the whole text laid out holds
// CJK, which chooses the context.
struct ParagraphPiece {
    std::size_t start = 0;
    std::size_t end = 0;
    bool cjkContext = false;
};

class ParagraphLayout {
  public:
    // Lays out the paragraph from `from` (its start, or an offset inside it,
    // where the text is then set as if a line began there) in a box.
    // `forDrawing` adds colours and underlines.
    // `forcedBreaks` are offsets (inside the laid out text, ascending) where
    // a line must break.
    ParagraphLayout(const AttributedString& string, const ParagraphSpan& paragraph,
                    std::size_t from, graphics::Size box, bool forDrawing,
                    const std::vector<std::size_t>& forcedBreaks = {});
    // Lays out a piece of the paragraph as laid out from `from`, with no
    // forced break: set in the same context, style and room.
    ParagraphLayout(const AttributedString& string, const ParagraphSpan& paragraph,
                    std::size_t from, const ParagraphPiece& piece, graphics::Size box);
    ~ParagraphLayout();
    ParagraphLayout(const ParagraphLayout&) = delete;
    ParagraphLayout& operator=(const ParagraphLayout&) = delete;

    PangoLayout* layout() const { return layout_; }
    // The left edge of the layout's coordinates, from the box's left edge.
    double originX() const { return originX_; }
    // A whole-string byte offset as an index into the layout's text: of the
    // boundary there (before an inserted break), or of the character there
    // (after it).
    int layoutIndex(std::size_t stringByte) const;
    int characterIndex(std::size_t stringByte) const;
    graphics::Size attachmentSpace() const { return space_; }
    const ParagraphStyle& style() const { return style_; }
    ParagraphLines lines() const;
    // Whether the line begins after a line break in the text (the first line,
    // or a line after a line separator of the string): lines from there on
    // are laid out independently of the lines before.
    bool startsAfterBreak(std::size_t lineIndex) const;
    // Whether the line-breaking rules allow the line to begin where it does
    // (a forced break always does).
    bool startsAtBreakOpportunity(std::size_t lineIndex) const;
    // Where a line wider than its room (a word alone wider than the line)
    // must be split so that its first part fits: a whole-string offset, or 0
    // when the line fits or holds a single character.
    std::size_t overlongSplit(std::size_t lineIndex) const;
    // Whether the characters from `start` to `end`, as they are shaped now,
    // fit in the room of a line.
    bool fitsInLine(std::size_t start, std::size_t end, std::size_t lineIndex) const;
    // The last offset after `after` and before `offset` where the line-breaking
    // rules allow a break before a character `skip` does not refuse; 0 if none.
    std::size_t breakOpportunityBefore(std::size_t offset, std::size_t after,
                                       bool (*skip)(char32_t)) const;

  private:
    void build(const ParagraphBytes& bytes, bool cjkContext, graphics::Size box, bool forDrawing,
               const std::vector<std::size_t>& forcedBreaks, bool atParagraphStart,
               bool continuesLine);
    PangoContext* context() const;
    void setText(const std::vector<std::size_t>& forcedBreaks);
    void applyStyle(graphics::Size box, bool atParagraphStart, bool continuesLine);
    void applyAttributes(bool forDrawing);
    void justify();
    int roomOf(PangoLayoutLine* line) const;
    std::size_t stringByte(std::size_t layoutIndex) const;
    const std::vector<PangoLogAttr>& ruleBreaks() const;
    // The number of the character of the layout's text that begins at a byte index.
    long characterNumber(int layoutIndex) const;
    void addBreakChanges(PangoAttrList* list) const;

    graphics::FontSystem::ContextLease lease_;
    const AttributedString& string_;
    ParagraphSpan paragraph_;
    std::size_t from_ = 0;           // where the layout's text begins
    bool atParagraphStart_ = false;  // its first line is the paragraph's
    std::size_t byteFrom_ = 0;
    std::size_t byteEnd_ = 0;
    std::vector<std::size_t> breakBytes_;  // string bytes before which a line separator is inserted
    ParagraphStyle style_;
    graphics::Size space_;
    double originX_ = 0;
    PangoLayout* layout_ = nullptr;
    mutable std::vector<PangoLogAttr> ruleBreaks_;
    mutable std::vector<int> characterStarts_;  // byte index of each character, with ruleBreaks_
    std::vector<BreakChange> breakChanges_;     // of the layout's text
};

}  // namespace text
