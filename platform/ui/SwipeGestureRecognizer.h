#pragma once
// Recognizes a quick stroke of a number of fingers in one of the allowed
// directions: far enough along the direction, not too far across it, and
// within a short time.

#include "platform/ui/GestureRecognizer.h"

namespace ui {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1 << 0,
    SwipeDirectionLeft = 1 << 1,
    SwipeDirectionUp = 1 << 2,
    SwipeDirectionDown = 1 << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr Float kMinimumDistance = 50;
    // The stroke may stray across its direction by this share of its length.
    static constexpr Float kMaximumDeviation = 0.5;
    static constexpr double kMaximumDuration = 0.7;

    using GestureRecognizer::GestureRecognizer;

    unsigned direction() const { return direction_; }
    void setDirection(unsigned direction) { direction_ = direction; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n; }

    std::string typeName() const override { return "SwipeGestureRecognizer"; }

  protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void didReset() override { startTime_ = -1; }

  private:
    unsigned direction_ = SwipeDirectionRight;
    int touchesRequired_ = 1;
    double startTime_ = -1;
};

}  // namespace ui
