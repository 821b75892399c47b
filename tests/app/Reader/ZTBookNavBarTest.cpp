/*
 * Tests the reader's navigation bar on the screen fixture. Setting a left or right button detaches
 * the one set before and places the new one at a fixed centre, and setting nil removes it. The
 * title and detail labels are made on first use and reused after that. Setting the detail title
 * moves a title that was already made, while a title made later keeps its own place.
 */
#include "app/Reader/ZTBookNavBar.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

class ZTBookNavBarTest : public ScreenTest {};

TEST_F(ZTBookNavBarTest, ASecondButtonReplacesTheFirstAtTheSameCentre) {
    ZTBookNavBar bar;
    ASSERT_TRUE(bar.bgImgV()->image());
    EXPECT_EQ(bar.subviews().front(), bar.bgImgV());
    auto first = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 55, 32});
    auto second = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 55, 32});
    bar.setLeftButton(first);
    bar.setLeftButton(second);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), &bar);
    // Every button here is 55 by 32, so the left and right centres differ only in x: 35 on the
    // left, 285 on the right, both at y 19.
    EXPECT_EQ(second->center(), (ui::Point{35, 19}));
    auto right = std::make_shared<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 55, 32});
    bar.setRightButton(right);
    EXPECT_EQ(right->center(), (ui::Point{285, 19}));
    bar.setRightButton(nullptr);
    EXPECT_EQ(right->superview(), nullptr);
    EXPECT_EQ(bar.rightButton(), nullptr);
}

TEST_F(ZTBookNavBarTest, TitlesAreMadeOnceAndTheDetailMovesAnEarlierTitle) {
    ZTBookNavBar before;
    before.setTitle("书名");
    before.setDetailTitle("作者");
    // The title was made before the detail, so setting the detail lifted it to y 4, above the
    // detail at y 23. The second bar below shows y 11 for the other order.
    EXPECT_EQ(before.title()->frame(), (ui::Rect{60, 4, 708, 18}));
    EXPECT_EQ(before.detailTitle()->frame(), (ui::Rect{60, 23, 200, 14}));
    const auto count = before.subviews().size();
    before.setTitle("另一本");
    before.setDetailTitle("另一位");
    // The setters reuse the existing labels rather than adding new ones, so the subview count
    // stays the same.
    EXPECT_EQ(before.subviews().size(), count);
    EXPECT_EQ(before.title()->text(), "另一本");
    EXPECT_EQ(before.title()->font(), ui::Font::boldSystemFont(16));

    // A title made after the detail title keeps its own place and overlaps it.
    ZTBookNavBar after;
    after.setDetailTitle("作者");
    after.setTitle("书名");
    EXPECT_EQ(after.title()->frame(), (ui::Rect{60, 11, 708, 18}));
}

}  // namespace
