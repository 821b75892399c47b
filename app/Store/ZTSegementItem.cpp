/*
 * A tab control whose image and centred title always fill its bounds; setSelected swaps the image
 * and turns the title white when selected and black otherwise.
 */
#include "app/Store/ZTSegementItem.h"

ZTSegementItem::ZTSegementItem(const ui::Rect& frame) : ui::Control(frame) {
    // Local coordinates: only the frame's size is used.
    const ui::Rect inside{0, 0, frame.width(), frame.height()};
    imageView_ = std::make_shared<ui::ImageView>(inside);
    titleLabel_ = std::make_shared<ui::Label>(inside);
    titleLabel_->setTextColor(ui::Color::black());
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(imageView_);
    addSubview(titleLabel_);
}

void ZTSegementItem::layoutSubviews() {
    ui::Control::layoutSubviews();
    // Re-fitted on each layout, so both views keep filling a resized tab.
    if (imageView_) imageView_->setFrame(bounds());
    if (titleLabel_) titleLabel_->setFrame(bounds());
}

void ZTSegementItem::setSelected(bool selected) {
    ui::Control::setSelected(selected);
    // The selected tab shows the image kept as normalImage: the screens
    // hand over their artwork in that sense.
    if (imageView_) imageView_->setImage(selected ? normalImage_ : selectedImage_);
    if (titleLabel_) titleLabel_->setTextColor(selected ? ui::Color::white() : ui::Color::black());
}
