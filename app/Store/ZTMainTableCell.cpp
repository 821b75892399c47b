/*
 * Builds the marker strip and text style once. Each layout then shows the strip at 16 × 100 on the
 * left edge while chosen_ is set, and at an empty rect otherwise.
 */
#include "app/Store/ZTMainTableCell.h"

#include <algorithm>

#include "app/Supports/UI/RGBColor.h"
#include "platform/graphics/ImageLibrary.h"

ZTMainTableCell::ZTMainTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    selImageView_ = std::make_shared<ui::ImageView>(ui::Rect{});
    selImageView_->setImage(graphics::ImageLibrary::imageNamed("mainSelected.png"));
    contentView()->addSubview(selImageView_);
    textLabel()->setTextColor(RGBColor(115, 147, 155));
    textLabel()->setFont(graphics::Font::systemFont(18));
}

void ZTMainTableCell::layoutSubviews() {
    // The base layout runs first, so the fixed frames below override the style's own placement.
    ui::TableViewCell::layoutSubviews();
    selImageView_->setFrame(chosen_ ? ui::Rect{0, 0, 16, 100} : ui::Rect{});
    imageView()->setFrame({32, 32, 44, 44});
    // Up to the cell's right edge, so that a four-character name fits.
    textLabel()->setFrame({86, 44, std::max<ui::Float>(68, frame().width() - 86), 28});
}
