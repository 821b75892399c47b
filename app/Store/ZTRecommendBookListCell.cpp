/*
 * Builds a banner page from the first frame only: in a 200 by 150 cell, the default image sits at
 * (66, 30.5), the cover takes 200 by 130, and the title takes the strip from y 130.
 */
#include "app/Store/ZTRecommendBookListCell.h"

ZTRecommendBookListCell::ZTRecommendBookListCell(const ui::Rect& frame) : ui::View(frame) {
    const ui::Float w = frame.width(), h = frame.height();
    defaultImageView_ = std::make_shared<ui::ImageView>(
        ui::Rect{(w - kDefaultImageWidth) / 2, (h - kDefaultImageHeight) / 2, kDefaultImageWidth,
                 kDefaultImageHeight});
    defaultImageView_->setContentMode(ui::ContentMode::Center);
    imageView_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, w, h - kTitleHeight});
    titleLabel_ = std::make_shared<ui::Label>(ui::Rect{0, h - kTitleHeight, w, kTitleHeight});
    // Subviews keep their first frames when the cell is resized.
    setAutoresizesSubviews(false);
    addSubview(defaultImageView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
}
