/*
 * Checks the layout of a 320-wide badge cell. The badge is 60 wide against the right edge and 15
 * down, and a long title's label ends no further right than x 210 once fractions are dropped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SupportViewsFixture.h"
#include "app/Supports/UI/TQBadgeTableViewCell.h"

TEST_F(SupportViewsTest, BadgeCellKeepsItsBadgeAtTheRightAndNarrowsLongTitles) {
    TQBadgeTableViewCell cell(ui::TableViewCellStyle::Default, "badge");
    cell.setFrame({0, 0, 320, 44});
    cell.textLabel()->setText("很长的标题");
    cell.layoutSubviews();
    const ui::Rect label = cell.textLabel()->frame();
    EXPECT_LE(std::trunc(label.x() + label.width()), 210);
    EXPECT_EQ(cell.badgeView()->frame(), (ui::Rect{320 - 60, 15, 60, 14}));
}
