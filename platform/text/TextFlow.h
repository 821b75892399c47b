#pragma once
// Turns the inline content of HTML blocks into paragraphs of styled text:
// collapses white space, ends each paragraph with a line break, gives every
// paragraph its own paragraph style (the innermost block's format) and
// carries block margins into paragraph spacing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/AttributedStringBuilder.h"
#include "platform/text/ComputedStyle.h"

namespace text {

class TextFlow {
  public:
    explicit TextFlow(ParagraphStyle rootFormat);

    void beginBlock(ParagraphStyle format, double spacingBefore);
    void endBlock(double spacingAfter);

    void appendText(std::string_view text, const TextAttributes& attributes, WhiteSpace whiteSpace);
    void appendLineBreak(const TextAttributes& attributes);
    void appendAttachment(std::shared_ptr<const TextAttachment> attachment,
                          const TextAttributes& attributes);
    // A list marker put at the start of the next paragraph. It hangs
    // `hang` points left of the paragraph's text, which its wrapped lines
    // continue under.
    void setPendingMarker(std::string marker, const TextAttributes& attributes, double hang);
    void clearPendingMarker() { marker_.clear(); }
    // A cell of a table row: the row is one paragraph, its cells are
    // separated by tabs, and blocks inside a cell only break its lines.
    void beginCell(const TextAttributes& separator);
    void endCell();
    bool inCell() const { return cellDepth_ > 0; }
    std::size_t length() const { return builder_.length(); }

    // Paragraphs ended so far.
    std::size_t paragraphCount() const { return paragraphCount_; }
    // The paragraph last ended should not end a page.
    void keepLastWithNext() {
        if (last_) last_->keepWithNext = true;
    }

    AttributedString finish() &&;

  private:
    void openParagraphIfNeeded();
    void endParagraph(double spacingAfter);
    void emit(std::string_view text, const TextAttributes& attributes);
    bool sameApartFromParagraph(const TextAttributes& attributes) const;
    void flushPendingSpace();
    void appendCollapsed(std::string_view text, const TextAttributes& attributes,
                         bool keepNewlines);
    void appendPreserved(std::string_view text, const TextAttributes& attributes);

    AttributedStringBuilder builder_;
    std::vector<ParagraphStyle> formats_;
    std::shared_ptr<ParagraphStyle> current_;  // the open paragraph, if any
    std::shared_ptr<ParagraphStyle> last_;     // the last closed paragraph
    TextAttributes lastAttributes_;            // of the last characters, with their paragraph
    std::string scratch_;                      // text put together for one append
    double pendingBefore_ = 0;
    bool pendingSpace_ = false;
    TextAttributes pendingSpaceAttributes_;
    bool lastWasSpace_ = false;
    bool lastWasBreak_ = false;
    std::string marker_;
    TextAttributes markerAttributes_;
    double markerHang_ = 0;
    std::size_t paragraphCount_ = 0;
    int cellDepth_ = 0;
    bool cellHasContent_ = false;
    bool cellBreakPending_ = false;
};

}  // namespace text
