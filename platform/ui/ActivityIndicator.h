#pragma once
// The spinning waiting indicator: twelve spokes turning on the run loop's
// clock while it animates; hidden while stopped when hidesWhenStopped.

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
  public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // Twelve spokes around the box's centre fading behind the lead spoke.
    static void drawSpokes(graphics::Painter& painter, const Rect& box, const Color& base,
                           int lead);

    Size sizeThatFits(const Size& size) const override;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "ActivityIndicator"; }

  private:
    ActivityIndicatorStyle style_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace ui
