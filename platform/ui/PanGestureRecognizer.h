#pragma once
// Recognizes fingers that move: begins once they have moved a few points,
// then reports every move (Changed) until they lift (Ended).

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class PanGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr Float kMinimumMovement = 10;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(int n) { minTouches_ = n; }
    int maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(int n) { maxTouches_ = n; }

    // Movement since the pan began (or since the last setTranslation), in
    // the coordinates of `view`.
    Point translationInView(const View* view) const;
    void setTranslation(const Point& translation, const View* view);
    // Points per second over the last move.
    Point velocityInView(const View* view) const;

    std::string typeName() const override { return "PanGestureRecognizer"; }

  protected:
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void didReset() override;

  private:
    int minTouches_ = 1;
    int maxTouches_ = 1 << 20;
    Point origin_;  // window coordinates the translation is measured from
    Point last_;
    double lastTime_ = 0;
    Point velocity_;  // window points per second
};

}  // namespace ui
