/*
 * Lays out one numbered button per page across the view's width and colours it current_ or tint_.
 * setNumberOfPages rebuilds every button, while the colour and page setters only repaint through
 * updateDots. A tap goes through _selectPage, which repaints the old and new buttons and informs
 * the delegate.
 */
#include "app/Store/ZTNumberPageControl.h"

#include <algorithm>
#include <string>

ZTNumberPageControl::ZTNumberPageControl(const ui::Rect& frame) : ui::View(frame) {}

void ZTNumberPageControl::setNumberOfPages(std::int32_t pages) {
    numberOfPages_ = pages;
    // A current page equal to the new count is out of range as well.
    if (currentPage_ >= pages) currentPage_ = std::max(pages - 1, 0);
    if (!indicators_.empty()) {
        auto old = subviews();
        // Removes every subview, not only the indicator buttons.
        for (const auto& view : old) view->removeFromSuperview();
        indicators_.clear();
    }
    const ui::Float w = bounds().width();
    const ui::Float h = bounds().height();
    for (std::int32_t i = 0; i < pages; ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->addAction([this](ui::Control& sender) { _selectPage(sender); }, ui::TouchUpInside);
        // Tag kFirstButtonTag + i lets _selectPage recover the page from the tapped button.
        button->setTag(kFirstButtonTag + i);
        button->setTitleEdgeInsets({2, 2, 2, 2});
        button->setTitleColor(ui::Color::black(), ui::ControlStateNormal);
        button->setTitle(std::to_string(i), ui::ControlStateNormal);
        button->setBounds({0, 0, kButtonSize.width, kButtonSize.height});
        paint(*button, i == currentPage_);
        // Page i is centred at w / pages × (i + 0.5): a width of 200 with 4 pages gives centres
        // 25, 75, 125 and 175.
        button->setCenter({w / pages * (i + 0.5), h / 2});
        addSubview(button);
        indicators_.push_back(button);
    }
}

void ZTNumberPageControl::setCurrentPage(std::int32_t page) {
    // No range check: a page outside the buttons leaves none painted current.
    currentPage_ = page;
    updateDots();
}

void ZTNumberPageControl::setPageIndicatorTintColor(const ui::Color& color) {
    tint_ = color;
    updateDots();
}

void ZTNumberPageControl::setCurrentPageIndicatorColor(const ui::Color& color) {
    current_ = color;
    updateDots();
}

void ZTNumberPageControl::paint(ui::Button& button, bool current) {
    const ui::Point center = button.center();
    button.setBounds({0, 0, kButtonSize.width, kButtonSize.height});
    button.setCenter(center);
    button.setBackgroundColor(current ? current_ : tint_);
}

void ZTNumberPageControl::updateDots() {
    // With no pages there are no buttons to repaint.
    if (numberOfPages_ < 1) return;
    for (std::size_t i = 0; i < indicators_.size(); ++i) {
        paint(*indicators_[i], static_cast<std::int32_t>(i) == currentPage_);
    }
}

void ZTNumberPageControl::_selectPage(ui::Control& button) {
    // Guarded because setCurrentPage can leave currentPage_ outside the buttons.
    if (currentPage_ >= 0 && currentPage_ < static_cast<std::int32_t>(indicators_.size())) {
        paint(*indicators_[currentPage_], false);
    }
    // For example, tag 9003 gives page 3.
    currentPage_ = button.tag() - kFirstButtonTag;
    if (auto* tapped = dynamic_cast<ui::Button*>(&button)) paint(*tapped, true);
    if (auto delegate = delegate_.lock()) delegate->pageControlDidSelectPage(*this, currentPage_);
}
