#pragma once
// The bar along the top of a navigation controller: the top item's title
// (or title view) in the middle, its left item or a back button on the
// left, its right item on the right.

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace ui {

class NavigationBar : public View {
  public:
    static constexpr Float kHeight = 44;

    explicit NavigationBar(const Rect& frame = {});

    // The item shown, and the one under it (whose title the back button shows).
    void setItems(NavigationItem* top, NavigationItem* back);
    NavigationItem* topItem() const { return top_; }
    void setOnBack(std::function<void()> onBack) { onBack_ = std::move(onBack); }

    const Color& tintColor() const { return tint_; }
    void setTintColor(const Color& color) { tint_ = color; }
    void setBackgroundImage(graphics::ImagePtr image) { backgroundImage_ = std::move(image); }

    // The views shown for the parts, for tests and screens.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const ViewPtr& leftView() const { return leftView_; }
    const ViewPtr& rightView() const { return rightView_; }
    const std::shared_ptr<Button>& backButton() const { return backButton_; }

    // A button (or the custom view) that shows an item and triggers it.
    static ViewPtr viewForItem(const std::shared_ptr<BarButtonItem>& item);

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "NavigationBar"; }

  private:
    void refresh();
    void replace(ViewPtr& slot, ViewPtr view);

    NavigationItem* top_ = nullptr;
    NavigationItem* back_ = nullptr;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    ViewPtr leftView_;
    ViewPtr rightView_;
    ViewPtr titleView_;
    std::function<void()> onBack_;
    Color tint_ = Color::fromRGB255(109, 132, 162);
    graphics::ImagePtr backgroundImage_;
};

}  // namespace ui
