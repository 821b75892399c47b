/*
 * Keeps the page count and current page in range and shows them as a row of PageDot subviews, one
 * per page. setNumberOfPages rebuilds the dots and lays them out at once. layoutSubviews,
 * sizeThatFits and endTracking all use the same row-width formula, so a tap is judged against the
 * dots as drawn. Each dot reads the current page and colours from its owner when it draws, so
 * changing them needs no rebuild.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/graphics/Painter.h"
#include "platform/ui/ImageView.h"

namespace ui {

namespace {

// Holds its owner by reference, so it must not outlive the PageControl; rebuildDots removes old
// dots before adding new ones.
class PageDot : public ImageView {
  public:
    PageDot(const PageControl& owner, int page) : owner_(owner), page_(page) {
        // Keeps the dot out of touch handling so that the control itself tracks the tap.
        setUserInteractionEnabled(false);
    }
    void draw(graphics::Painter& painter) override {
        if (image()) {
            ImageView::draw(painter);
            return;
        }
        const bool current = owner_.currentPage() == page_;
        painter.setFillColor(current ? owner_.currentPageIndicatorColor()
                                     : owner_.pageIndicatorColor());
        const Rect b = bounds();
        // The dot is at most kDotSize across and never larger than its bounds. With the 7×7 frame
        // from layoutSubviews, d is 7.
        const Float d = std::min({b.width(), b.height(), PageControl::kDotSize});
        painter.fillEllipse({b.midX() - d / 2, b.midY() - d / 2, d, d});
    }
    std::string typeName() const override { return "PageDot"; }

  private:
    const PageControl& owner_;
    int page_;
};

}  // namespace

PageControl::PageControl(const Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Shrinking the count pulls the current page back into range. For example, page 4 with 3 pages
    // becomes 2, and 0 pages gives 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    rebuildDots();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
}

void PageControl::setHidesForSinglePage(bool on) {
    hidesForSinglePage_ = on;
    updateVisibility();
}

void PageControl::updateVisibility() {
    if (hidesForSinglePage_) setHidden(pages_ <= 1);
}

void PageControl::rebuildDots() {
    // Copies the list first, because removing each view changes subviews() while the loop runs.
    auto old = subviews();
    for (auto& v : old) v->removeFromSuperview();
    for (int i = 0; i < pages_; ++i) addSubview(std::make_shared<PageDot>(*this, i));
    updateVisibility();
    setNeedsLayout();
    layoutIfNeeded();
}

void PageControl::layoutSubviews() {
    const Rect b = bounds();
    // The width runs from the first dot's left edge to the last dot's right edge. For example, 3
    // pages give 2·16 + 7 = 39, centred by x0.
    const Float total = pages_ > 0 ? (pages_ - 1) * kDotSpacing + kDotSize : 0;
    const Float x0 = (b.width() - total) / 2;
    for (int i = 0; i < static_cast<int>(subviews().size()); ++i) {
        subviews()[i]->setFrame(
            {x0 + i * kDotSpacing, (b.height() - kDotSize) / 2, kDotSize, kDotSize});
    }
}

Size PageControl::sizeThatFits(const Size&) const {
    // Adds 20 points to the row width. For example, 5 pages ask for 4·16 + 7 + 20 = 91 by 36.
    return {pages_ > 0 ? (pages_ - 1) * kDotSpacing + kDotSize + 20 : 0, 36};
}

void PageControl::endTracking(const Touch& touch, const Event&) {
    if (!isTouchInside() || pages_ < 2) return;
    const Point p = touch.locationInView(this);
    const Rect b = bounds();
    const Float total = (pages_ - 1) * kDotSpacing + kDotSize;
    const Float currentX = (b.width() - total) / 2 + current_ * kDotSpacing + kDotSize / 2;
    // A tap left of the current dot's centre steps back, otherwise forward. For example, in a
    // 100-wide control with 3 pages the row starts at 30.5, so page 1's centre is at 50, and a tap
    // at x 40 goes to page 0.
    const int page = std::clamp(current_ + (p.x < currentX ? -1 : 1), 0, pages_ - 1);
    // At either end the clamp leaves the page as it was, so no ValueChanged is sent.
    if (page == current_) return;
    setCurrentPage(page);
    sendActionsForControlEvents(ValueChanged);
}

}  // namespace ui
