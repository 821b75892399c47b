/*
 * Tests two gradient widgets on the fixture's manual clock. The image's sweep position steps
 * across its width and back, and the label's default text and glyph layout are checked after it
 * draws.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SupportViewsFixture.h"
#include "app/Supports/UI/MMAnimatedGradientImage.h"
#include "app/Supports/UI/MMAnimatedGradientLabel.h"
#include "platform/graphics/Painter.h"

TEST_F(SupportViewsTest, GradientSweepRunsFromTheWidthToMinusTheWidthInStepsOfFive) {
    MMAnimatedGradientImage image(ui::Rect{0, 0, 20, 10});
    EXPECT_EQ(image.currentPositionX(), 20);
    image.startAnimation();
    EXPECT_TRUE(image.isAnimating());
    // Eight ticks of 0.03 s take the position from 20 to -20 (40 / 5 = 8 steps). The extra
    // millisecond makes sure the eighth tick has fired before the check.
    advance(0.03 * 8 + 0.001);
    EXPECT_EQ(image.currentPositionX(), -20);
    advance(0.03);
    EXPECT_EQ(image.currentPositionX(), 20);  // back to the start
    advance(0.03);
    EXPECT_EQ(image.currentPositionX(), 15);
    // Toggling a running sweep stops it and puts the position back at the width.
    image.toggle();
    EXPECT_FALSE(image.isAnimating());
    EXPECT_EQ(image.currentPositionX(), 20);
}

TEST_F(SupportViewsTest, GradientLabelDrawsItsGlyphsWithTheDefaultText) {
    MMAnimatedGradientLabel label(ui::Rect{0, 0, 300, 60});
    EXPECT_EQ(label.text(), " \u25C0 \u6ED1\u52A8\u3000\u3000");
    graphics::Painter painter({300, 60});
    label.draw(painter);
    ASSERT_EQ(label.glyphs().size(), 7u);
    EXPECT_NE(label.glyphs()[3], 0);  // 滑
    MMAnimatedGradientLabel named("翻页", {0, 0, 300, 60});
    EXPECT_EQ(named.textToDisplay(), "翻页");
}
