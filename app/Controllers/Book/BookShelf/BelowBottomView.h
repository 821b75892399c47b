#pragma once
// What shows below the last shelf row when the shelf is pulled up past its
// end: six more plank rows of 262 points (they do not line up with the
// shelf's 272-point rows).

#include "platform/ui/View.h"

class BelowBottomView : public ui::View {
  public:
    static constexpr int kRows = 6;
    static constexpr ui::Float kRowWidth = 768;
    static constexpr ui::Float kRowHeight = 262;

    explicit BelowBottomView(const ui::Rect& frame = {});
    std::string typeName() const override { return "BelowBottomView"; }
};
