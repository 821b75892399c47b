#pragma once
// The Pango layouts of the paragraphs that frames are drawn from (and whose
// runs are placed), kept on the thread that made them: a paragraph that
// spans several frames is laid out once for all of them, not once for each.
// Pango objects stay on their thread, so each thread keeps its own; the
// layouts keep the thread's font map leased while they are kept. Bounded
// by a count of layouts and of the bytes of their text, the least recently
// used going first.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphLayout.h"

namespace text {

namespace ParagraphLayoutCache {

// The layout ParagraphLayout(*string, paragraph, from, box, forDrawing,
// forcedBreaks) makes, made once while it is kept. It holds the string.
std::shared_ptr<const ParagraphLayout> layout(const AttributedStringPtr& string,
                                              const ParagraphSpan& paragraph, std::size_t from,
                                              graphics::Size box, bool forDrawing,
                                              const std::vector<std::size_t>& forcedBreaks);

// The layouts the calling thread keeps.
std::size_t entries();

// Drops the calling thread's layouts at once, and every other thread's the
// next time it asks for one.
void clear();

}  // namespace ParagraphLayoutCache

}  // namespace text
