#pragma once
// The 20-point strip the window draws over the top of the screen while the
// status bar is shown: black, with the time of day in the middle.

#include "platform/ui/View.h"

namespace ui {

class StatusBarView : public View {
  public:
    explicit StatusBarView(const Rect& frame);
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "StatusBarView"; }
};

}  // namespace ui
