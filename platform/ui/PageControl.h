#pragma once
// A row of dots, one per page, the current one lit. The dots are the
// control's subviews (image views, drawn as round dots until given an
// image), centred in its bounds. A tap left or right of the current dot
// moves one page that way and sends value-changed.

#include "platform/ui/Control.h"

namespace ui {

class PageControl : public Control {
  public:
    static constexpr Float kDotSize = 7;
    static constexpr Float kDotSpacing = 16;

    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Kept within 0 … numberOfPages − 1.
    virtual void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    void setPageIndicatorColor(const Color& color) { dotColor_ = color; }
    void setCurrentPageIndicatorColor(const Color& color) { currentDotColor_ = color; }
    const Color& pageIndicatorColor() const { return dotColor_; }
    const Color& currentPageIndicatorColor() const { return currentDotColor_; }

    void endTracking(const Touch& touch, const Event& event) override;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    std::string typeName() const override { return "PageControl"; }

  private:
    void rebuildDots();
    void updateVisibility();

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_ = Color::white().withAlpha(0.3);
    Color currentDotColor_ = Color::white();
};

}  // namespace ui
