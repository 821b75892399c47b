// The book view, the plank row and the two filler views.

#include <gtest/gtest.h>

#include <cmath>

#include "app/Controllers/Book/BookShelf/BelowBottomView.h"
#include "app/Controllers/Book/BookShelf/BookShelfCellView.h"
#include "app/Controllers/Book/BookShelf/HeadBackgroundView.h"
#include "app/Controllers/Book/BookShelf/MyBookView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/ImageLibrary.h"
#include "tests/support/TestSupport.h"

namespace {

graphics::ImagePtr image(const char* name) {
    return graphics::ImageLibrary::imageNamed(name);
}

class ShelfPartsTest : public ::testing::Test {
  protected:
    // Resources resolve straight from the build's bundle. No part here needs a "books" folder of
    // its own.
    ShelfPartsTest() { foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR); }
    testsupport::SandboxScope sandbox;
};

// The view is 152 by 169. The cover is inset 16 and 7, at 120 by 162. The name label sits 57 from
// the right edge (x 95), 25 wide and 143 high, at alpha 0. The delete button shows only once the
// view is edited.
TEST_F(ShelfPartsTest, BookViewLaysOutCoverTitleAndDeleteButton) {
    auto book = std::make_shared<MyBookView>(ui::Rect{0, 0, 152, 169});
    book->layoutIfNeeded();
    EXPECT_TRUE(book->deleteBtn()->isHidden());
    EXPECT_EQ(book->coverImageView()->frame(), ui::Rect(16, 7, 120, 162));
    EXPECT_EQ(book->lblBookName()->frame(), ui::Rect(152 - 57, 13, 25, 169 - 26));
    EXPECT_EQ(book->lblBookName()->alpha(), 0);
    EXPECT_EQ(book->bgImageView()->frame(), ui::Rect(0, 0, 152, 169));
    book->setEdited(true);
    EXPECT_FALSE(book->deleteBtn()->isHidden());
    EXPECT_EQ(book->deleteBtn()->frame(), ui::Rect(0, -2, 36, 36));

    // The delete button posts a notification carrying the view itself as object and its index, as
    // text, under "viewindex".
    book->setIndex(7);
    std::string index;
    // A plain int serves as the observer object.
    auto observer = std::make_shared<int>(0);
    foundation::NotificationCenter::defaultCenter().addObserver(
        observer, "KBookShelfDeleteNotifcation", nullptr,
        [&](int&, const foundation::Notification& n) {
            index = n.userInfo.get("viewindex").textForm();
            EXPECT_EQ(n.object.get(), book.get());
        });
    book->deleteBtn()->sendActionsForControlEvents(ui::TouchUpInside);
    EXPECT_EQ(index, "7");
}

// A row that is not left-ordered puts its plank 87 in, with shelfLeft.png. A left-ordered row puts
// it at 0, with shelfRight.png. Either way, the plank is 681 wide.
TEST_F(ShelfPartsTest, RowViewPutsItsPlankBySide) {
    struct Case {
        bool leftOrder;
        ui::Float x;
        const char* image;
    } cases[] = {{false, 87, "shelfLeft.png"}, {true, 0, "shelfRight.png"}};
    for (const auto& c : cases) {
        auto row = std::make_shared<BookShelfCellView>();
        row->setFrame({0, 0, 768, 272});
        row->setIsLeftOrder(c.leftOrder);
        row->layoutIfNeeded();
        EXPECT_EQ(row->woodImageView()->frame(), ui::Rect(0, 0, 768, 272));
        // At y 236 and 128 high, the plank runs to 364, past the 272-high row, and into the row
        // below.
        EXPECT_EQ(row->shelfImageView()->frame(), ui::Rect(c.x, 236, 768 - 87, 128));
        EXPECT_EQ(row->shelfImageView()->image(), image(c.image));
        EXPECT_FALSE(row->shelfImageView()->isHidden());
        EXPECT_TRUE(row->shelfImageViewLandscape()->isHidden());
    }
    // A row built with a frame and told it has no shelf hides both plank views.
    auto bare = std::make_shared<BookShelfCellView>(ui::Rect{0, 0, 768, 262});
    bare->setHasShelf(false);
    bare->layoutIfNeeded();
    EXPECT_TRUE(bare->shelfImageView()->isHidden());
    EXPECT_TRUE(bare->shelfImageViewLandscape()->isHidden());
}

// Six rows of 262 give 1572 points, more than the 816-high filler shows.
TEST_F(ShelfPartsTest, FillersHoldSixRowsOf262Points) {
    BelowBottomView below({0, 864, 768, 816});
    HeadBackgroundView head({0, -768, 768, 816});
    ASSERT_EQ(below.subviews().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        auto* row = dynamic_cast<BookShelfCellView*>(below.subviews()[i].get());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->frame(), ui::Rect(0, 262 * i, 768, 262));
        EXPECT_FALSE(row->isLeftOrder());
        auto* headRow = dynamic_cast<BookShelfCellView*>(head.subviews()[i].get());
        ASSERT_NE(headRow, nullptr);
        EXPECT_FALSE(headRow->hasShelf());
        // Odd rows of the head view are flipped vertically and even rows are left as they are.
        EXPECT_EQ(headRow->transform(),
                  i % 2 ? ui::AffineTransform::makeScale(1, -1) : ui::AffineTransform());
    }
    const ui::Size logo = head.logoView()->image()->size();
    // The logo is centred across the width and its bottom sits 100 above the head's bottom, both
    // truncated. For example, a logo 200 wide gives x = trunc(568 / 2) = 284.
    EXPECT_EQ(head.logoView()->frame(),
              ui::Rect(std::trunc((768 - logo.width) / 2), std::trunc(816 - logo.height - 100),
                       logo.width, logo.height));
    // Widening the head to 1024 has to re-centre the logo at the next layout.
    head.setFrame({0, -768, 1024, 816});
    head.layoutIfNeeded();
    EXPECT_EQ(head.logoView()->frame().x(), std::trunc((1024 - logo.width) / 2));
}

}  // namespace
