#pragma once
// What a controller shows in its navigation bar: a title (or title view),
// the left and right items and whether the back button is hidden. The bar
// reads it each time it shows the controller or is told of a change.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"

namespace ui {

class NavigationItem {
  public:
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) {
        title_ = title;
        changed();
    }
    const ViewPtr& titleView() const { return titleView_; }
    void setTitleView(ViewPtr view) {
        titleView_ = std::move(view);
        changed();
    }
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
        left_ = std::move(item);
        changed();
    }
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
        right_ = std::move(item);
        changed();
    }
    // The back button of the item above this one shows this title when set.
    const std::string& backButtonTitle() const { return backTitle_; }
    void setBackButtonTitle(const std::string& title) { backTitle_ = title; }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides) {
        hidesBack_ = hides;
        changed();
    }

    // Set by the bar that shows the item.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

  private:
    void changed() {
        if (onChange_) onChange_();
    }

    std::string title_;
    ViewPtr titleView_;
    std::shared_ptr<BarButtonItem> left_;
    std::shared_ptr<BarButtonItem> right_;
    std::string backTitle_;
    bool hidesBack_ = false;
    std::function<void()> onChange_;
};

}  // namespace ui
