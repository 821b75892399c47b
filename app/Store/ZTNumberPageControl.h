/*
 * Declares the numbered page control and its delegate interface. The control owns its buttons in
 * indicators_, keeps the current page and page count, and holds its delegate weakly, so the
 * delegate's lifetime belongs to whoever else owns it.
 */
#pragma once
// A page indicator of numbered buttons (the first page reads 0); a tap on a
// button makes its page current and tells the delegate. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

class ZTNumberPageControl;

class ZTNumberPageControlDelegate {
  public:
    virtual ~ZTNumberPageControlDelegate() = default;
    // The default body ignores the selection.
    virtual void pageControlDidSelectPage(ZTNumberPageControl& control, std::int32_t page) {}
};

class ZTNumberPageControl : public ui::View {
  public:
    // Page i's button carries tag 9000 + i.
    static constexpr int kFirstButtonTag = 9000;
    // paint resizes every button to this, keeping its centre.
    static constexpr ui::Size kButtonSize{20, 16};

    explicit ZTNumberPageControl(const ui::Rect& frame = {});

    std::int32_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int32_t page);
    std::int32_t numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(std::int32_t pages);
    const ui::Color& pageIndicatorTintColor() const { return tint_; }
    void setPageIndicatorTintColor(const ui::Color& color);
    const ui::Color& currentPageIndicatorColor() const { return current_; }
    void setCurrentPageIndicatorColor(const ui::Color& color);
    std::shared_ptr<ZTNumberPageControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZTNumberPageControlDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::vector<std::shared_ptr<ui::Button>>& indicators() const { return indicators_; }

    void updateDots();
    void _selectPage(ui::Control& button);

    std::string typeName() const override { return "ZTNumberPageControl"; }

  private:
    void paint(ui::Button& button, bool current);

    // setCurrentPage may put this outside [0, numberOfPages_); setNumberOfPages pulls it back
    // below the count.
    std::int32_t currentPage_ = 0;
    std::int32_t numberOfPages_ = 0;
    ui::Color tint_ = ui::Color::gray();
    ui::Color current_ = ui::Color::red();
    std::vector<std::shared_ptr<ui::Button>> indicators_;
    // Weak, so a delegate that is gone is skipped when a page is selected.
    std::weak_ptr<ZTNumberPageControlDelegate> delegate_;
};
