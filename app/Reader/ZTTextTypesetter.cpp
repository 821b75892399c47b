/*
 * Adapts the text engine to the typesetter interface: one engine layouter per text serves every
 * frame cut from it, and each page keeps its frame and the range that frame shows.
 */
#include "app/Reader/ZTTextTypesetter.h"

#include "platform/text/Layouter.h"

namespace {

class FrameCutter : public ZTTypesetter::Layouter {
  public:
    explicit FrameCutter(const text::AttributedStringPtr& content)
        : layouter_(std::make_shared<text::Layouter>(content)) {}

    ZTPagePtr frameFrom(const graphics::Rect& rect, std::size_t offset) override {
        auto frame = text::LayoutFrame::make(rect, layouter_, {offset, 0});
        // No frame means no page, and forEachPage stops paginating there.
        if (!frame) return nullptr;
        auto page = std::make_shared<ZTPage>();
        page->range = frame->visibleRange();
        page->frame = std::move(frame);
        return page;
    }

  private:
    text::LayouterPtr layouter_;
};

}  // namespace

std::unique_ptr<ZTTypesetter::Layouter> ZTTextTypesetter::layouter(
    const text::AttributedStringPtr& content) const {
    return std::make_unique<FrameCutter>(content);
}
