/*
 * Declares the long-press settings (the hold delay, how far touches may drift and how many must be
 * down) and the touch overrides that apply them.
 */
#pragma once
// Recognizes fingers held still for a while; then follows them as they move
// (Began, Changed…) until they lift (Ended).

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    Float allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(Float points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n; }

    std::string typeName() const override { return "LongPressGestureRecognizer"; }

  protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;
    // Cancels a pending timer so it cannot fire Began into the next gesture.
    void didReset() override { stopTimer(); }

  private:
    void stopTimer();

    double minimumPressDuration_ = 0.5;
    // Compared with the straight-line distance from each touch's start point.
    Float allowableMovement_ = 10;
    int touchesRequired_ = 1;
    // Kept so a pending timer can be invalidated from touches, reset or destruction.
    foundation::TimerHandle timer_;
};

}  // namespace ui
