#pragma once
// An on/off switch of the platform's fixed size; a tap flips it and sends
// value-changed.

#include "platform/ui/Control.h"

namespace ui {

class Switch : public Control {
  public:
    static constexpr Float kWidth = 79;
    static constexpr Float kHeight = 27;

    explicit Switch(const Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false) { on_ = on; }

    void endTracking(const Touch& touch, const Event& event) override;
    Size sizeThatFits(const Size& size) const override { return {kWidth, kHeight}; }
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "Switch"; }
    std::string inspectText() const override { return on_ ? "on" : "off"; }

  private:
    bool on_ = false;
};

}  // namespace ui
