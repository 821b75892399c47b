#pragma once
// One page of the store home's banner: a default image centred in the
// cell, the cover above it over the cell less a 20-point strip at the
// bottom, and a title line in that strip. The parts keep the sizes of the
// first frame.

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class ZTRecommendBookListCell : public ui::View {
  public:
    static constexpr ui::Float kTitleHeight = 20;
    static constexpr ui::Float kDefaultImageWidth = 68;
    static constexpr ui::Float kDefaultImageHeight = 89;

    explicit ZTRecommendBookListCell(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& defaultImageView() const { return defaultImageView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    std::string typeName() const override { return "ZTRecommendBookListCell"; }

  private:
    std::shared_ptr<ui::ImageView> defaultImageView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
