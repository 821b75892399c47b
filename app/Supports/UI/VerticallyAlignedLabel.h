#pragma once
// A label whose text sits at the top, in the middle or at the bottom of
// its bounds.

#include "platform/ui/Label.h"

class VerticallyAlignedLabel : public ui::Label {
  public:
    enum { kTop = 0, kMiddle = 1, kBottom = 2 };

    explicit VerticallyAlignedLabel(const ui::Rect& frame = {}) : Label(frame) {}

    int verticalAlignment() const { return verticalAlignment_; }
    void setVerticalAlignment(int alignment) {
        verticalAlignment_ = alignment;
        setNeedsDisplay();
    }

    // The base rectangle with x, width and height cut to whole numbers and y
    // by the alignment.
    ui::Rect textRectForBounds(const ui::Rect& bounds) const override;

  private:
    int verticalAlignment_ = kTop;
};
