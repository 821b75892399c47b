#pragma once
// Recognizes a number of taps with a number of fingers: the fingers must
// come down together, stay within a few points and lift; further taps must
// follow within a short pause.

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
  public:
    // How far a finger may wander, and how long the pause between taps may be.
    static constexpr Float kAllowableMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;

    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int n) { tapsRequired_ = n; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int n) { touchesRequired_ = n; }

    bool isWaitingForMoreTouches() const override { return taps_ > 0 && taps_ < tapsRequired_; }
    std::string typeName() const override { return "TapGestureRecognizer"; }

  protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void didReset() override;

  private:
    void stopTimer();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    std::size_t mostTouches_ = 0;
    foundation::TimerHandle timer_;
};

}  // namespace ui
