/*
 * Tests a cache of scaled image surfaces. The first request for a given image, source rectangle,
 * size and extend mode returns null and stores nothing. The second request scales, keeps and
 * returns the surface, and later identical requests return that same pointer. A byte budget,
 * counted at 4 bytes a pixel, bounds what is kept: a scaling over a quarter of the budget is never
 * kept, and older ones are dropped least recently used first.
 */
#include <gtest/gtest.h>

#include "platform/graphics/ScaledImageCache.h"
#include "tests/platform/graphics/GraphicsTestSupport.h"

using namespace graphics;

namespace {

// Each call builds a new image, so the second call at 289 is a different key, though its pixels
// match.
ImagePtr checks() {
    return graphicstest::imageOf(
        4, 4, [](int x, int y) { return (x + y) % 2 ? Color::black() : Color::white(); });
}

const Rect kWhole{0, 0, 4, 4};

}  // namespace

TEST(ScaledImageCache, ScalesTheSecondTimeASizeIsAskedForAndKeepsIt) {
    ScaledImageCache cache(1 << 20);
    ImagePtr image = checks();
    // The first request only notes the key: no surface, and no bytes counted.
    EXPECT_EQ(cache.scaled(*image, kWhole, 9, 7, CAIRO_EXTEND_PAD), nullptr);
    EXPECT_EQ(cache.bytes(), 0u);
    SurfacePtr scaled = cache.scaled(*image, kWhole, 9, 7, CAIRO_EXTEND_PAD);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(cairo_image_surface_get_width(scaled.get()), 9);
    EXPECT_EQ(cairo_image_surface_get_height(scaled.get()), 7);
    // 9 × 7 pixels at 4 bytes each is 252 bytes.
    EXPECT_EQ(cache.bytes(), 9u * 7 * 4);
    EXPECT_EQ(cache.scaled(*image, kWhole, 9, 7, CAIRO_EXTEND_PAD), scaled);
    // Another size, part, edge or image is another scaling.
    EXPECT_EQ(cache.scaled(*image, kWhole, 9, 8, CAIRO_EXTEND_PAD), nullptr);
    EXPECT_EQ(cache.scaled(*image, {0, 0, 2, 4}, 9, 7, CAIRO_EXTEND_PAD), nullptr);
    EXPECT_EQ(cache.scaled(*image, kWhole, 9, 7, CAIRO_EXTEND_REPEAT), nullptr);
    EXPECT_EQ(cache.scaled(*checks(), kWhole, 9, 7, CAIRO_EXTEND_PAD), nullptr);
}

TEST(ScaledImageCache, KeepsWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    // 16 KiB: four scalings of about 32 × 32 pixels, none over 4 KiB.
    ScaledImageCache cache(16 * 1024);
    ImagePtr image = checks();
    // The second request of the pair is the one that scales and keeps.
    auto twice = [&](int side) {
        cache.scaled(*image, kWhole, side, side, CAIRO_EXTEND_PAD);
        return cache.scaled(*image, kWhole, side, side, CAIRO_EXTEND_PAD);
    };
    // 33² × 4 = 4356 bytes, more than 4096, a quarter of 16 KiB, so even the second request gives
    // nothing.
    EXPECT_EQ(twice(33), nullptr) << "over a quarter of the budget";
    // 4096 + 3844 + 3600 + 3364 = 14904 bytes, within the 16384 budget.
    SurfacePtr kept[] = {twice(32), twice(31), twice(30), twice(29)};
    for (const auto& s : kept) ASSERT_TRUE(s);
    EXPECT_EQ(cache.scaled(*image, kWhole, 32, 32, CAIRO_EXTEND_PAD), kept[0]);  // used again
    // 28² × 4 = 3136 bytes would bring the total to 18040, so something goes; dropping side 31
    // (3844 bytes), the least recently used after 32 was touched, leaves 14196.
    ASSERT_TRUE(twice(28));
    EXPECT_LE(cache.bytes(), 16u * 1024);
    EXPECT_EQ(cache.scaled(*image, kWhole, 32, 32, CAIRO_EXTEND_PAD), kept[0]);
    EXPECT_EQ(cache.scaled(*image, kWhole, 30, 30, CAIRO_EXTEND_PAD), kept[2]);
    EXPECT_EQ(cache.scaled(*image, kWhole, 31, 31, CAIRO_EXTEND_PAD), nullptr)
        << "the least recently used went";
}
