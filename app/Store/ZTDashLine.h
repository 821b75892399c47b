#pragma once
// A 1-point dashed line (2 on, 2 off) in light grey along the top of its
// bounds when they are wider than high, else down their left side.

#include "platform/ui/View.h"

class ZTDashLine : public ui::View {
  public:
    explicit ZTDashLine(const ui::Rect& frame = {}) : ui::View(frame) {}

    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "ZTDashLine"; }
};
