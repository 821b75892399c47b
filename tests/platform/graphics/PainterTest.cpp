#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

namespace {

// Draws red over white at `scale` pixels per point, optionally upside down.
ImagePtr redOverWhite(double scale, bool flipped, Size size,
                      const std::function<void(Painter&)>& draw) {
    Painter p(size, scale);
    p.setFillColor(Color::white());
    p.fillAll();
    if (flipped) {
        p.translate(0, size.height);
        p.scale(1, -1);
    }
    draw(p);
    return p.makeImage();
}

// Pixels wholly inside `area` (points, unflipped) that are not pure red.
int pixelsNotRed(const Image& out, const Rect& area, double scale) {
    int found = 0;
    for (int y = int(std::ceil(area.minY() * scale)); y < int(std::floor(area.maxY() * scale));
         ++y) {
        for (int x = int(std::ceil(area.minX() * scale)); x < int(std::floor(area.maxX() * scale));
             ++x) {
            if (!near(out.colorAt(x, y), Color::red(), 1.5 / 255)) ++found;
        }
    }
    return found;
}

}  // namespace

// Drawings that meet on a fraction of a pixel, as a window scaled to fit a
// 1920 × 1080 or 3840 × 2160 display or a small laptop places them: nothing
// of the white ground shows through along the seam.
TEST(Painter, DrawingsThatMeetInPointsMeetInPixelsAtFractionalScales) {
    const ImagePtr red = graphicstest::imageOf(4, 4, [](int, int) { return Color::red(); });
    const ImagePtr capped =
        graphicstest::imageOf(5, 5, [](int, int) { return Color::red(); })->stretchable(2, 2);
    struct Case {
        const char* name;
        std::function<void(Painter&)> draw;
    };
    const Case cases[] = {
        {"images side by side",
         [&](Painter& p) {
             p.drawImage(*red, Rect{0, 0, 10.3, 12});
             p.drawImage(*red, Rect{10.3, 0, 9.7, 12});
         }},
        {"images one above the other",
         [&](Painter& p) {
             p.drawImage(*red, Rect{0, 0, 20, 7.4});
             p.drawImage(*red, Rect{0, 7.4, 20, 4.6});
         }},
        {"tiles side by side and one above the other",
         [&](Painter& p) {
             p.fillRectWithPattern(*red, {0, 0, 10.3, 7.4});
             p.fillRectWithPattern(*red, {10.3, 0, 9.7, 7.4}, {10.3, 0});
             p.fillRectWithPattern(*red, {0, 7.4, 20, 4.6});
         }},
        {"rows, each tiled over a ground of its own colour",
         [&](Painter& p) {
             for (Rect row : {Rect{0, 0, 20, 7.4}, Rect{0, 7.4, 20, 4.6}}) {
                 p.setFillColor(Color::blue());
                 p.fillRect(row);
                 p.fillRectWithPattern(*red, row);
             }
         }},
        {"a drawing above a clipped row",
         [&](Painter& p) {
             p.drawImage(*red, Rect{0, 0, 20, 7.4});
             p.save();
             p.clipToRect({0, 7.4, 20, 4.6});
             p.setFillColor(Color::blue());
             p.fillAll();
             p.fillRectWithPattern(*red, {0, 0, 20, 12});
             p.restore();
         }},
        {"a stretched image's caps and middle",
         [&](Painter& p) {
             p.drawImage(*capped, Rect{0.3, 0.3, 19.4, 11.4});
         }},
    };
    const Rect area{0.3, 0.3, 19.4, 11.4};
    for (double scale : {1080.0 / 1024, 2160.0 / 1024, 0.75}) {
        for (bool flipped : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << c.name << " at " << scale << (flipped ? ", flipped" : ""));
                ImagePtr out = redOverWhite(scale, flipped, {20, 12}, c.draw);
                EXPECT_EQ(pixelsNotRed(*out, area, scale), 0);
            }
        }
    }
}

// Drawn again, an image or tile comes from its scaled copy: the same pixels
// as the first time, when it was filtered directly.
TEST(Painter, DrawingAgainAtAFractionalScaleGivesTheSamePixels) {
    const ImagePtr dots = graphicstest::imageOf(5, 3, [](int x, int y) {
        return Color{x / 4.0, y / 2.0, (x + y) % 2 ? 1.0 : 0.0, (x + 1) / 5.0};
    });
    const ImagePtr capped = dots->stretchable(2, 1);
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "upright");
        auto draw = [&] {
            return redOverWhite(2160.0 / 1024, flipped, {40, 20}, [&](Painter& p) {
                p.fillRectWithPattern(*dots, {0.3, 0.3, 19.4, 9.4}, {0.7, 0.1});
                p.drawImage(*dots, Rect{20.3, 0.3, 19.1, 9.5}, 0.8);
                p.drawImage(*capped, Rect{0.6, 10.2, 38.9, 9.1});
            });
        };
        const ImagePtr first = draw();
        const ImagePtr again = draw();
        const ImagePtr third = draw();
        int differing = 0;
        for (int y = 0; y < first->pixelHeight(); ++y) {
            for (int x = 0; x < first->pixelWidth(); ++x) {
                if (!near(first->colorAt(x, y), again->colorAt(x, y), 2.5 / 255)) ++differing;
                if (!near(again->colorAt(x, y), third->colorAt(x, y), 0)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// The image fills the whole pixels its rectangle rounds to, at the scale
// that takes, and the right way round under a flip.
TEST(Painter, ImagesFillTheWholePixelsTheirRectangleRoundsTo) {
    auto halves = [](int x, int) { return x < 2 ? Color::red() : Color::blue(); };
    ImagePtr image = graphicstest::imageOf(4, 1, halves);
    const double scale = 1080.0 / 1024;
    // 0.3 → 0.32 px and 9.9 → 10.44 px round to pixels 0 to 9.
    Painter p(Size{12, 4}, scale);
    p.drawImage(*image, Rect{0.3, 0, 9.6, 2});
    p.translate(12, 0);
    p.scale(-1, 1);  // mirrored: blue comes first
    p.drawImage(*image, Rect{2.1, 2, 9.6, 2});
    ImagePtr out = p.makeImage();
    EXPECT_TRUE(near(out->colorAt(0, 0), Color::red(), 1.5 / 255));
    EXPECT_TRUE(near(out->colorAt(9, 0), Color::blue(), 1.5 / 255));
    EXPECT_TRUE(out->colorAt(10, 0).isClear());
    // 12 − 11.7 = 0.3 again: the same pixels, mirrored.
    EXPECT_TRUE(near(out->colorAt(0, 3), Color::blue(), 1.5 / 255));
    EXPECT_TRUE(near(out->colorAt(9, 3), Color::red(), 1.5 / 255));
    EXPECT_TRUE(out->colorAt(10, 3).isClear());
}

// At whole scales drawing stays where the transform puts it: half a point in
// is half a pixel at 1 and a whole one at 2, and a rotation is never snapped.
TEST(Painter, WholeScalesAndRotationsDrawImagesWhereTheyFall) {
    const ImagePtr red = graphicstest::imageOf(4, 4, [](int, int) { return Color::red(); });
    struct Case {
        double scale;
        double degrees;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{1080.0 / 1024, 90}}) {
        SCOPED_TRACE(testing::Message() << c.scale << " pixels per point, " << c.degrees << "°");
        Painter p(Size{8, 8}, c.scale);
        // A quarter turn about the middle keeps the image's left edge on the
        // left, at x = 1.5 points, so the edge pixel is found the same way.
        p.translate(4, 4);
        p.rotate(c.degrees * M_PI / 180);
        p.translate(-4, -4);
        p.drawImage(*red, Rect{1.5, 1.5, 5, 5});
        ImagePtr out = p.makeImage();
        // The pixel the left edge crosses is covered as far as the edge lies in it.
        const double edge = 1.5 * c.scale;
        EXPECT_NEAR(out->colorAt(int(edge), int(4 * c.scale)).a, 1 - (edge - std::floor(edge)),
                    0.05);
    }
}
