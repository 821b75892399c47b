#pragma once
// The paragraph layouts behind a frame's lines, made again on the calling
// thread (Pango objects stay on the thread that made them), or kept there
// from another frame of the same paragraph. Layout settings are fixed, so
// each line comes out as it did when the frame was cut.

#include <map>
#include <memory>
#include <utility>

#include "platform/text/LayoutFrame.h"
#include "platform/text/ParagraphLayout.h"
#include "platform/text/ShapedParagraph.h"

namespace text {

class FrameLayouts {
  public:
    FrameLayouts(const LayoutFrame& frame, bool forDrawing)
        : frame_(frame), forDrawing_(forDrawing) {}

    const ParagraphLayout& layoutFor(const LayoutLine& line);
    // The line's paragraph as the engine's own breaker sets it, which is how
    // it was measured; null where Pango's layout set it.
    const ShapedParagraph* shapedFor(const LayoutLine& line);
    // Null if the layout has fewer lines than the frame recorded.
    PangoLayoutLine* pangoLine(const LayoutLine& line);
    // A whole-string offset as a byte index into the line's layout text, of
    // the boundary or of the character there.
    int layoutIndex(const LayoutLine& line, std::size_t offset);
    int characterIndex(const LayoutLine& line, std::size_t offset);

  private:
    graphics::FontSystem::ContextLease lease_;  // one context for all the frame's layouts
    const LayoutFrame& frame_;
    bool forDrawing_;
    std::map<std::pair<std::size_t, std::size_t>, std::shared_ptr<const ParagraphLayout>> layouts_;
    std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<ShapedParagraph>> shaped_;
};

}  // namespace text
