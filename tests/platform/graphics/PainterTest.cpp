#include <gtest/gtest.h>

#include "platform/graphics/Painter.h"
#include "tests/platform/graphics/GraphicsTestSupport.h"

using namespace graphics;
using graphicstest::near;

TEST(Painter, SaveRestoreBringsBackColourClipAndTransform) {
    Painter p(Size{20, 20});
    p.setFillColor(Color::red());
    p.save();
    p.setFillColor(Color::blue());
    p.translate(10, 0);
    p.clipToRect({0, 0, 5, 5});
    p.fillRect({0, 0, 20, 20});  // only (10..15, 0..5) on the image
    p.restore();
    p.fillRect({0, 10, 20, 10});
    ImagePtr out = p.makeImage();
    EXPECT_TRUE(near(out->colorAt(12, 2), Color::blue()));
    EXPECT_TRUE(out->colorAt(2, 2).isClear());
    EXPECT_TRUE(out->colorAt(17, 2).isClear());
    EXPECT_TRUE(near(out->colorAt(2, 15), Color::red()));
}

TEST(Painter, AlphaAndTransparencyLayersCompositeOnce) {
    Painter p(Size{20, 10});
    p.setFillColor(Color::black());
    p.setAlpha(0.5);
    p.fillRect({0, 0, 10, 10});
    p.setAlpha(1);
    // Two overlapping opaque fills in a half-transparent layer: the overlap is
    // no darker than the rest.
    p.beginTransparencyLayer();
    p.fillRect({10, 0, 8, 10});
    p.fillRect({12, 0, 8, 10});
    p.endTransparencyLayer(0.5);
    ImagePtr out = p.makeImage();
    EXPECT_NEAR(out->colorAt(5, 5).a, 0.5, 0.01);
    EXPECT_NEAR(out->colorAt(11, 5).a, 0.5, 0.01);
    EXPECT_NEAR(out->colorAt(15, 5).a, 0.5, 0.01);
}

TEST(Painter, PatternTilesFromThePhaseAndImagesDrawScaledIntoTheirRect) {
    auto halves = [](int x, int) { return x < 2 ? Color::red() : Color::blue(); };
    ImagePtr tile = graphicstest::imageOf(4, 1, halves);
    Painter p(Size{10, 4}, 2);  // drawn at 2 pixels per point
    p.fillRectWithPattern(*tile, {0, 0, 10, 2}, {1, 0});
    p.drawImage(*tile, Rect{0, 2, 10, 2});
    ImagePtr out = p.makeImage();
    EXPECT_EQ(out->pixelWidth(), 20);
    // Tiles start at x = 1 point: points 1–2 red, 3–4 blue, and point 0 is
    // the end of the tile before.
    EXPECT_TRUE(near(out->colorAt(4, 1), Color::red()));
    EXPECT_TRUE(near(out->colorAt(8, 1), Color::blue()));
    EXPECT_TRUE(near(out->colorAt(0, 1), Color::blue()));
    // The 4 × 1 image fills 10 × 2 points: left half red, right half blue.
    EXPECT_TRUE(near(out->colorAt(2, 6), Color::red()));
    EXPECT_TRUE(near(out->colorAt(18, 6), Color::blue()));
}

TEST(Painter, DashedLinesLeaveGapsAndGradientsRunAlongTheirAxis) {
    Painter p(Size{40, 20});
    p.setStrokeColor(Color::black());
    p.setLineWidth(2);
    p.setLineDash({4, 4});
    p.strokeLine({0, 5}, {40, 5});
    p.save();
    p.clipToRect({0, 10, 40, 10});
    p.drawLinearGradient({0, 0}, {40, 0}, {{0, Color::black()}, {1, Color::white()}});
    p.restore();
    ImagePtr out = p.makeImage();
    EXPECT_GT(out->colorAt(2, 5).a, 0.9);
    EXPECT_LT(out->colorAt(6, 5).a, 0.1);
    EXPECT_LT(out->colorAt(2, 15).r, 0.15);
    EXPECT_GT(out->colorAt(37, 15).r, 0.85);
    EXPECT_TRUE(out->colorAt(20, 9).isClear());
}
