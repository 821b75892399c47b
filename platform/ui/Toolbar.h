#pragma once
// A bar of items side by side: buttons, custom views, fixed spaces and
// flexible spaces that share what is left of the width. Every toolbar draws
// the one background the application gives all toolbars (none until then);
// a toolbar paints nothing of its own under its items.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace ui {

class Toolbar : public View {
  public:
    static constexpr Float kHeight = 44;
    // Draws a toolbar's background in the toolbar's own coordinates.
    using BackgroundDrawer = std::function<void(graphics::Painter&, const Size&)>;

    // Main thread only, before toolbars draw.
    static void setBackgroundDrawer(BackgroundDrawer drawer);

    explicit Toolbar(const Rect& frame = {});

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    const Color& tintColor() const { return tint_; }
    void setTintColor(const Color& color) { tint_ = color; }

    void layoutSubviews() override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "Toolbar"; }

  private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<ViewPtr> itemViews_;
    Color tint_ = Color::fromRGB255(109, 132, 162);
};

}  // namespace ui
