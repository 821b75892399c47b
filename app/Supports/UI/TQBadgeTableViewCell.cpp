/*
 * Lays out a table cell with a grey, right-aligned badge label. The constructor builds the 60 × 14
 * badge once. Each layout pass places an optional square image, narrows the title and pins the
 * badge to the right edge.
 */
#include "app/Supports/UI/TQBadgeTableViewCell.h"

#include <cmath>

#include "app/Supports/UI/RGBColor.h"

TQBadgeTableViewCell::TQBadgeTableViewCell(ui::TableViewCellStyle style,
                                           std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {
    badgeView_ = std::make_shared<ui::Label>(ui::Rect(0, 0, 60, 14));
    badgeView_->setBackgroundColor(ui::Color::clear());
    badgeView_->setTextAlignment(ui::TextAlignment::Right);
    badgeView_->setTextColor(RGBColor(170, 170, 170));
    badgeView_->setFont(graphics::Font::systemFont(14));
    contentView()->addSubview(badgeView_);
}

void TQBadgeTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Rect content = contentView()->bounds();
    if (imageView()->image()) {
        // The image is a square 21 points shorter than the row. A 44-high row gives 23 × 23 at
        // (15, 11), and the title starts at x 48, 10 points past the image.
        const ui::Float s = content.height() - 21;
        imageView()->setFrame({15, 11, s, s});
        imageView()->setHidden(false);
        ui::Rect label = textLabel()->frame();
        label.origin.x = s + 25;
        textLabel()->setFrame(label);
    }
    ui::Rect label = textLabel()->frame();
    const ui::Float right = std::trunc(label.x() + label.width());
    // The title must end by x 210. A title at x 48 with width 200 ends at 248, so it loses 38.
    if (right > 210) {
        label.size.width -= right - 210;
        textLabel()->setFrame(label);
    }
    const ui::Size badge = badgeView_->frame().size;
    // The badge keeps its own size and is centred vertically. A 14-high badge in a 44-high row
    // gets y 15.
    badgeView_->setFrame({content.width() - badge.width,
                          std::trunc((content.height() - badge.height) / 2), badge.width,
                          badge.height});
}
