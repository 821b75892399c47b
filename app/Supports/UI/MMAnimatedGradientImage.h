/*
 * Declares an image view whose animation methods all pass straight to its GradientSweep member;
 * currentPositionX is the band's offset in points from the left edge of the bounds.
 */
#pragma once
// An image view with a sweeping white highlight over its image while animating.

#include "app/Supports/UI/GradientSweep.h"
#include "platform/ui/ImageView.h"

class MMAnimatedGradientImage : public ui::ImageView {
  public:
    explicit MMAnimatedGradientImage(const ui::Rect& frame = {});
    explicit MMAnimatedGradientImage(ui::ImagePtr image);
    MMAnimatedGradientImage(ui::ImagePtr image, ui::ImagePtr highlightedImage);

    void startAnimation() { sweep_.startAnimation(); }
    void toggle() { sweep_.toggle(); }
    bool isAnimating() const { return sweep_.isAnimating(); }
    void tick() { sweep_.tick(); }
    int currentPositionX() const { return sweep_.position(); }

    void draw(graphics::Painter& painter) override;

  private:
    // Puts the band at the view's width, so a new sweep starts at the right edge.
    void myInit() { sweep_.reset(); }
    GradientSweep sweep_;
};
