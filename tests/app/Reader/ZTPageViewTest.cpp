/*
 * Checks how the page sheet lays out its left and right pages, centre line, titles and page
 * numbers at portrait, landscape and square sizes. It also checks the texts that pageNumberTexts
 * gives for a page number and a book total. Layout is driven by setting the frame and then calling
 * layoutIfNeeded. In portrait, the right-hand views are expected to have empty frames and a right
 * page with alpha 0.
 */
#include "app/Reader/ZTPageNumbers.h"
#include "app/Reader/ZTPageView.h"
#include "tests/app/Reader/ScreenFixture.h"

namespace {

using ui::Rect;

class ZTPageViewTest : public ScreenTest {};

TEST_F(ZTPageViewTest, LaysOutOnePageInPortraitAndTwoInLandscape) {
    struct Case {
        ui::Size size;
        Rect left, right, centerLine, number, numberRight, title, titleRight;
        double rightAlpha;
    };
    // Landscape splits the 1024 width into two 512-wide halves. The left page sits at 46, a
    // 90-wide centre line at 467 and the right page at 557, and each page is 421 wide.
    const Case cases[] = {
        {{768, 1024}, {75, 93, 618, 838}, {}, {}, {264, 984, 240, 20}, {}, {0, 34, 768, 40}, {}, 0},
        {{1024, 768},
         {46, 86, 421, 596},
         {557, 86, 421, 596},
         {467, 0, 90, 768},
         {136, 728, 240, 20},
         {512, 728, 512, 20},
         {0, 34, 512, 40},
         {512, 34, 512, 40},
         1},
        // A square sheet is a portrait one.
        {{800, 800}, {75, 93, 650, 614}, {}, {}, {280, 760, 240, 20}, {}, {0, 34, 800, 40}, {}, 0},
    };
    auto sheet = std::make_shared<ZTPageView>();
    // Back and forth, so each orientation is laid out after the other.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            sheet->setFrame({{0, 0}, c.size});
            sheet->layoutIfNeeded();
            SCOPED_TRACE(graphics::toString(c.size));
            EXPECT_EQ(sheet->leftView()->frame(), c.left);
            EXPECT_EQ(sheet->rightView()->frame(), c.right);
            EXPECT_EQ(sheet->rightView()->alpha(), c.rightAlpha);
            EXPECT_EQ(sheet->iBgCenterLine()->frame(), c.centerLine);
            EXPECT_EQ(sheet->lblPageNumber()->frame(), c.number);
            EXPECT_EQ(sheet->lblPageNumberRight()->frame(), c.numberRight);
            EXPECT_EQ(sheet->lblTitle()->frame(), c.title);
            EXPECT_EQ(sheet->lblTitleRight()->frame(), c.titleRight);
        }
    }
}

TEST_F(ZTPageViewTest, StartsWithItsLabelsAndTheCentreLineOnTop) {
    auto sheet = std::make_shared<ZTPageView>();
    EXPECT_EQ(sheet->lblPageNumber()->text(), "");
    // Before any page is set, the right number reads "0" while the left one is empty.
    EXPECT_EQ(sheet->lblPageNumberRight()->text(), "0");
    EXPECT_EQ(sheet->lblTitle()->font(), ui::Font::boldSystemFont(12));
    EXPECT_EQ(sheet->lblPageNumber()->font(), ui::Font::boldSystemFont(14));
    EXPECT_EQ(sheet->lblTitle()->textColor(), ui::Color::fromRGB255(88, 95, 98));
    EXPECT_TRUE(sheet->lblTitle()->background().isClear());
    ASSERT_TRUE(sheet->iBgCenterLine()->image());
    // The centre line is the last subview, so it draws above both pages.
    EXPECT_EQ(sheet->subviews().back(), sheet->iBgCenterLine());
    EXPECT_EQ(sheet->subviews().front(), sheet->leftView());
    // Nothing is placed before the first layout pass.
    EXPECT_EQ(sheet->leftView()->frame(), Rect());
}

TEST(PageNumberTexts, FollowTheNumberingRules) {
    struct Case {
        int number, total;
        bool withTotal;
        const char* left;
        const char* right;
    };
    // With a total, the right side shows number + 1, and a side beyond either end of the book is
    // blank. Page 0 leaves the left side blank, and page 100 of 100 leaves the right side blank.
    // Without a total, plain numbers are shown, even when the total is 0.
    const Case cases[] = {
        {37, 100, true, "37/100", "38/100"},
        {0, 100, true, "", "1/100"},
        {100, 100, true, "100/100", ""},
        {99, 100, true, "99/100", "100/100"},
        // Before the whole book is counted: bare numbers.
        {0, -1, false, "", "1"},
        {5, -1, false, "5", "6"},
        {3, 0, false, "3", "4"},
    };
    for (const Case& c : cases) {
        const auto texts = pageNumberTexts(c.number, c.total, c.withTotal);
        EXPECT_EQ(texts.first, c.left) << c.number << "/" << c.total;
        EXPECT_EQ(texts.second, c.right) << c.number << "/" << c.total;
    }
}

}  // namespace
