#pragma once
// The sweeping highlight of the two gradient views: a white band (alpha
// 0, 0.95, 0) that moves 5 points left every 0.03 seconds from the view's
// width to minus its width, then starts again.

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Painter.h"

class GradientSweep {
  public:
    static constexpr double kInterval = 0.03;
    static constexpr int kStep = 5;

    // `width` gives the view's width; `redraw` is called after each step.
    GradientSweep(std::function<double()> width, std::function<void()> redraw);
    ~GradientSweep();

    void startAnimation();
    // Stops a running sweep (and resets it) or starts one.
    void toggle();
    bool isAnimating() const { return timer_ != nullptr; }
    void tick();
    int position() const { return position_; }
    void reset();
    // The band over `rect`, drawn only while animating.
    void draw(graphics::Painter& painter, const graphics::Rect& rect) const;

  private:
    std::function<double()> width_;
    std::function<void()> redraw_;
    int position_ = 0;
    foundation::TimerHandle timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
