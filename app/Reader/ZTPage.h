#pragma once
// One page of a chapter: its character range in the chapter's styled text and
// the layout frame that draws it. Page arrays are shared read-only between
// the window and the page views; a missing array ("nothing") is a null
// pointer, which is not the same as an empty one.

#include <memory>
#include <vector>

#include "platform/text/LayoutFrame.h"
#include "platform/text/TextRange.h"

struct ZTPage {
    text::TextRange range;
    // Null with a typesetter that only measures.
    text::LayoutFramePtr frame;
};

using ZTPagePtr = std::shared_ptr<const ZTPage>;
using ZTPageArray = std::vector<ZTPagePtr>;
using ZTPages = std::shared_ptr<const ZTPageArray>;

inline bool hasPages(const ZTPages& pages) {
    return pages && !pages->empty();
}
inline std::int32_t pageCountOf(const ZTPages& pages) {
    return pages ? static_cast<std::int32_t>(pages->size()) : 0;
}
