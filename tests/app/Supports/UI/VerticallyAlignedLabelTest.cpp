/*
 * Checks the geometry of three support views: where the label puts its text rect for each vertical
 * alignment, that the zero-edge text view keeps no content inset whatever is set, and how the
 * lined paper view spaces its ruled lines against its height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SupportViewsFixture.h"
#include "app/Supports/UI/BCZeroEdgeTextView.h"
#include "app/Supports/UI/CKLinedPaperTextView.h"
#include "app/Supports/UI/VerticallyAlignedLabel.h"

TEST_F(SupportViewsTest, VerticallyAlignedLabelPlacesItsTextRect) {
    VerticallyAlignedLabel label(ui::Rect{0, 0, 200, 100});
    label.setText("标题");
    const ui::Rect b{0, 0, 200, 100};
    const ui::Float h = label.textRectForBounds(b).height();
    EXPECT_EQ(label.textRectForBounds(b).y(), 0);
    label.setVerticalAlignment(VerticallyAlignedLabel::kBottom);
    EXPECT_EQ(label.textRectForBounds(b).y(), 100 - h);
    label.setVerticalAlignment(VerticallyAlignedLabel::kMiddle);
    // Middle alignment truncates the offset: with a text height of 21, (100 - 21) / 2 = 39.5 gives
    // 39.
    EXPECT_EQ(label.textRectForBounds(b).y(), std::trunc((100 - h) / 2));
}

TEST_F(SupportViewsTest, TextViewsOfTheSupportLibrary) {
    BCZeroEdgeTextView zero(ui::Rect{0, 0, 200, 100});
    zero.setContentInset({10, 10, 10, 10});
    EXPECT_EQ(zero.contentInset(), ui::EdgeInsets{});
    CKLinedPaperTextView paper(ui::Rect{0, 0, 300, 200});
    paper.setFont(graphics::Font::systemFont(17));
    const auto lines = paper.ruledLines();
    ASSERT_GE(lines.size(), 2u);
    const ui::Float pitch = lines[1] - lines[0];
    EXPECT_EQ(lines[0], pitch + 6);
    // Together with the next check, this puts the last ruled line in [206, 206 + pitch), so lines
    // run just past the 200-point height.
    EXPECT_LT(lines.back(), 200 + pitch + 6);
    EXPECT_GE(lines.back() + pitch, 200 + pitch + 6);
}
