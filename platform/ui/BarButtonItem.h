#pragma once
// An item of a navigation bar or toolbar: a custom view shown as it is, a
// titled or image button the bar makes for it, or a fixed or flexible space.
//
//   auto done = std::make_shared<ui::BarButtonItem>("完成", ui::BarButtonItemStyle::Plain,
//                                                   [weak] { ... });

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace ui {

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem {
  public:
    using Action = std::function<void()>;
    enum class Kind { CustomView, Title, Image, FixedSpace, FlexibleSpace };

    explicit BarButtonItem(ViewPtr customView)
        : kind_(Kind::CustomView), customView_(std::move(customView)) {}
    BarButtonItem(std::string title, BarButtonItemStyle style, Action action)
        : kind_(Kind::Title), title_(std::move(title)), style_(style), action_(std::move(action)) {}
    BarButtonItem(graphics::ImagePtr image, BarButtonItemStyle style, Action action)
        : kind_(Kind::Image), image_(std::move(image)), style_(style), action_(std::move(action)) {}
    static std::shared_ptr<BarButtonItem> fixedSpace(Float width) {
        auto item = std::make_shared<BarButtonItem>(ViewPtr{});
        item->kind_ = Kind::FixedSpace;
        item->width_ = width;
        return item;
    }
    static std::shared_ptr<BarButtonItem> flexibleSpace() {
        auto item = std::make_shared<BarButtonItem>(ViewPtr{});
        item->kind_ = Kind::FlexibleSpace;
        return item;
    }

    Kind kind() const { return kind_; }
    const ViewPtr& customView() const { return customView_; }
    void setCustomView(ViewPtr view) {
        customView_ = std::move(view);
        kind_ = Kind::CustomView;
    }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    const graphics::ImagePtr& image() const { return image_; }
    BarButtonItemStyle style() const { return style_; }
    Float width() const { return width_; }
    void setWidth(Float width) { width_ = width; }
    bool isEnabled() const { return enabled_; }
    // A custom view that is a control follows the item's enabled state.
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    // Runs the action when the item is enabled.
    void trigger() const {
        if (enabled_ && action_) action_();
    }

  private:
    Kind kind_;
    ViewPtr customView_;
    std::string title_;
    graphics::ImagePtr image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    Action action_;
    Float width_ = 0;
    bool enabled_ = true;
    int tag_ = 0;
};

}  // namespace ui
