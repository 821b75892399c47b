#pragma once
// What shows above the first shelf row when the shelf is pulled down past
// its top: the wood wall without planks (every other row mirrored) and the
// logo, centred, 100 points above the bottom edge.

#include <memory>

#include "platform/ui/ImageView.h"

class HeadBackgroundView : public ui::View {
  public:
    static constexpr int kRows = 6;
    static constexpr ui::Float kRowWidth = 768;
    static constexpr ui::Float kRowHeight = 262;
    static constexpr ui::Float kLogoAboveBottom = 100;

    explicit HeadBackgroundView(const ui::Rect& frame = {});
    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    void layoutSubviews() override;
    std::string typeName() const override { return "HeadBackgroundView"; }

  private:
    void placeLogo();

    std::shared_ptr<ui::ImageView> logoView_;
};
