#include "app/Reader/ZTTypesetter.h"

#include "platform/foundation/Log.h"

void ZTTypesetter::forEachPage(const graphics::Rect& rect, const text::AttributedStringPtr& content,
                               const std::function<void(ZTPagePtr)>& take) const {
    if (!content) return;
    auto cutter = layouter(content);
    std::size_t offset = 0;
    while (offset < content->length()) {
        ZTPagePtr page = cutter->frameFrom(rect, offset);
        // A page that shows nothing would never advance. Our engine always
        // takes a line, but should one ever come, the chapter ends there for
        // the window and the count alike.
        if (!page || page->range.length == 0) {
            foundation::logWarning("pagination stopped at offset %zu of %zu", offset,
                                   content->length());
            return;
        }
        offset += page->range.length;
        take(std::move(page));
    }
}

std::int32_t ZTTypesetter::appendPages(const graphics::Rect& rect,
                                       const text::AttributedStringPtr& content,
                                       ZTPageArray& pages) const {
    const std::size_t before = pages.size();
    forEachPage(rect, content, [&](ZTPagePtr page) { pages.push_back(std::move(page)); });
    return static_cast<std::int32_t>(pages.size() - before);
}

std::int32_t ZTTypesetter::countPages(const graphics::Rect& rect,
                                      const text::AttributedStringPtr& content) const {
    std::int32_t count = 0;
    forEachPage(rect, content, [&](const ZTPagePtr&) { ++count; });
    return count;
}
