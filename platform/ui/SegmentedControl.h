#pragma once
// A row of titled segments of which at most one is selected; touching a
// segment selects it and sends value-changed. The bar style draws the
// segments flat in the tint colour.

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class SegmentedControl : public Control {
  public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const std::vector<std::string>& items, const Rect& frame = {});

    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    const std::string& titleForSegmentAtIndex(int index) const { return items_.at(index); }
    int selectedSegmentIndex() const { return selected_; }
    // Sends nothing.
    void setSelectedSegmentIndex(int index);
    const Color& tintColor() const { return tint_; }
    void setTintColor(const Color& color) { tint_ = color; }

    // The segment under a point of the bounds, or kNoSegment.
    int segmentAtPoint(const Point& point) const;

    void endTracking(const Touch& touch, const Event& event) override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "SegmentedControl"; }

  private:
    Rect segmentRect(int index) const;

    std::vector<std::string> items_;
    int selected_ = kNoSegment;
    Color tint_ = Color::fromRGB255(109, 132, 162);
};

}  // namespace ui
