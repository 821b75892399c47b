#pragma once
// A label whose text casts a soft (blurred) shadow: by default black at 0.8
// offset (2, 2) with a blur of 5; with `customized`, the fields' values.

#include "platform/ui/Label.h"

class UILabelWithSoftShadow : public ui::Label {
  public:
    using Label::Label;

    float r = 0, g = 0, b = 0, a = 0;
    // Read when drawing, with no visible effect, as before.
    float o = 0;
    float radius = 0;
    float ox = 0, oy = 0;
    bool customized = false;

    void draw(graphics::Painter& painter) override;
};
