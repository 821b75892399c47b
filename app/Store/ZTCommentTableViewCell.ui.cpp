// The comment cell's interface: the avatar at the left, the title and time
// on the first line, the text under them, the indicator at the right, two
// bottom lines and a load-more button along the bottom.

#include "app/Store/ZTCommentTableViewCell.h"

#include "app/Supports/UI/RGBColor.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

// Builds the 768 × 120 layout. Only a ZTCommentTableViewCell owner gets its outlets filled, so any
// other owner receives the bare layout.
ZT_INTERFACE_BUILDER(ZTCommentTableViewCell) {
    auto* cell = dynamic_cast<ZTCommentTableViewCell*>(owner);
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 768, 120});
    view->setBackgroundColor(ui::Color::clear());
    auto avatar = std::make_shared<ui::ImageView>(ui::Rect{20, 16, 46, 46});
    auto title = std::make_shared<VerticallyAlignedLabel>(ui::Rect{76, 16, 400, 24});
    title->setFont(graphics::Font::boldSystemFont(16));
    title->setTextColor(RGBColor(71, 71, 71));
    // The time label ends at 568 + 180 = 748 and is right-aligned. It stays 20 points from the
    // right edge, as the avatar is from the left.
    auto time = std::make_shared<VerticallyAlignedLabel>(ui::Rect{568, 16, 180, 24});
    time->setFont(graphics::Font::systemFont(14));
    time->setTextColor(RGBColor(148, 148, 148));
    time->setTextAlignment(ui::TextAlignment::Right);
    auto detail = std::make_shared<VerticallyAlignedLabel>(ui::Rect{76, 66, 616, 40});
    detail->setFont(graphics::Font::systemFont(15));
    detail->setTextColor(RGBColor(119, 119, 119));
    // Zero lines lets the detail wrap to as many lines as its frame holds. The cell's
    // layoutSubviews resizes that frame with the cell.
    detail->setNumberOfLines(0);
    auto indicator = std::make_shared<ui::Label>(ui::Rect{700, 46, 48, 20});
    indicator->setTextColor(RGBColor(148, 148, 148));
    // The two one-point views at y 118 and 119 fill the cell's last two rows: a grey rule over a
    // white one.
    auto line1 = std::make_shared<ui::View>(ui::Rect{20, 118, 728, 1});
    line1->setBackgroundColor(RGBColor(220, 220, 220));
    auto line2 = std::make_shared<ui::View>(ui::Rect{20, 119, 728, 1});
    line2->setBackgroundColor(ui::Color::white());
    auto more =
        std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, ui::Rect{284, 80, 200, 32});
    more->setTitle("加载更多", ui::ControlStateNormal);
    // The load-more button starts hidden. showLoadMoreButton reveals it.
    more->setHidden(true);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{avatar, title, time, detail,
                                                                   indicator, line1, line2, more}) {
        view->addSubview(v);
    }
    // Without a cell owner the views exist but nothing holds them besides the returned view.
    if (!cell) return view;
    cell->avatarImageView = avatar;
    cell->titleLabel = title;
    cell->timeLabel = time;
    cell->detailLabel = detail;
    cell->indicatorLabel = indicator;
    cell->line1 = line1;
    cell->line2 = line2;
    cell->loadMoreButton = more;
    return view;
}
