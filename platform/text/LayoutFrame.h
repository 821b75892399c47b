#pragma once
// A page of styled text: the whole lines of a layouter's string, from a
// start offset, that fit into a rectangle. A frame always takes at least one
// line (an attachment taller than the rectangle is scaled down to fit it), so
// cutting a text into frames always advances. Offsets are UTF-16 offsets of
// the whole string; rectangles are in the coordinates the frame's rectangle
// is given in. Frames may be made and measured on any thread.

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/text/Layouter.h"

namespace text {

struct LayoutLine {
    TextRange range;
    graphics::Rect rect;  // the line's logical box
    double baseline = 0;  // y of the baseline
    // Where the text the line comes from was laid out: its paragraph, the
    // offset the layout started at, and the line's index in that layout.
    ParagraphSpan paragraph;
    std::size_t layoutStart = 0;
    std::size_t lineIndex = 0;
    // The paragraph's, shared by its lines.
    std::shared_ptr<const std::vector<std::size_t>> forcedBreaks;
    // Set for a row of a table laid out as a grid (drawn cell by cell).
    std::shared_ptr<const TableGeometry> table;
};

struct LinkRun {
    TextRange range;
    graphics::Rect rect;
    Link link;
    AttributedStringPtr string;  // the run's own text and attributes
};

struct AttachmentRun {
    std::size_t offset = 0;
    graphics::Rect rect;  // as drawn: fitted to the frame
    std::shared_ptr<const TextAttachment> attachment;
    std::optional<Link> link;
};

struct TextBlockRun {
    std::shared_ptr<const TextBlock> block;
    graphics::Rect rect;
};

class LayoutFrame {
  public:
    // Nothing when the start is at or past the end of the string. A range
    // length of 0 means up to the end of the string.
    static std::shared_ptr<LayoutFrame> make(const graphics::Rect& rect, LayouterPtr layouter,
                                             TextRange range);

    const graphics::Rect& frame() const { return rect_; }
    // The whole string the frame was cut from.
    const AttributedStringPtr& attributedString() const { return string_; }

    // Builds the lines once and returns the range they show.
    TextRange visibleRange() const;
    // The range of the last line building, without laying out: (start, 0)
    // before the first.
    TextRange recordedRange() const;
    const std::vector<LayoutLine>& lines() const;

    // Geometry of runs for the views placed over a page; computed on the
    // calling thread.
    std::vector<LinkRun> linkRuns() const;
    std::vector<AttachmentRun> attachmentRuns() const;
    std::vector<TextBlockRun> textBlockRuns() const;

  private:
    LayoutFrame(const graphics::Rect& rect, LayouterPtr layouter, TextRange range);
    void buildLines() const;
    void keepTogetherAtBreak(const ParagraphStyle* next, bool nextStartsParagraph) const;
    double heightOfBlock(std::size_t start) const;
    void addParagraphLines(const ParagraphLines& lines, std::size_t paragraph,
                           std::size_t layoutStart, std::size_t firstLine, double& y,
                           double& previousAfter, bool& done) const;

    graphics::Rect rect_;
    TextRange requested_;
    AttributedStringPtr string_;
    mutable LayouterPtr layouter_;  // released once the lines are built
    mutable std::once_flag built_;
    mutable std::mutex recordMutex_;
    mutable TextRange recorded_;
    mutable std::vector<LayoutLine> lines_;
};

using LayoutFramePtr = std::shared_ptr<LayoutFrame>;

}  // namespace text
