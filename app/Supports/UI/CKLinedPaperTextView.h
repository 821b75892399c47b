#pragma once
// A text view ruled like lined paper: light blue lines one text line apart.

#include "platform/ui/TextView.h"

class CKLinedPaperTextView : public ui::TextView {
  public:
    using TextView::TextView;
    // The y of each ruled line, in content coordinates.
    std::vector<ui::Float> ruledLines() const;
    void draw(graphics::Painter& painter) override;
    std::string typeName() const override { return "CKLinedPaperTextView"; }
};
