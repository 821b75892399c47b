/*
 * Checks the geometry value types: Rect edges and set operations, and how AffineTransform
 * composes, inverts and maps points and rectangles. Each test builds values directly and compares
 * them by equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/Geometry.h"

using namespace graphics;

// A negative width spans leftward from x 10, so minX is 10 - 4 = 6 and maxX 10; midY is 20 + 6 / 2
// = 23.
TEST(Geometry, RectEdgesAndStandardisedNegativeSizes) {
    Rect r{10, 20, -4, 6};
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.midY(), 23);
    EXPECT_EQ(r.standardized(), Rect(6, 20, 4, 6));
}

TEST(Geometry, RectSetOperations) {
    Rect a{0, 0, 10, 10};
    Rect b{5, 5, 10, 10};
    EXPECT_TRUE(a.intersects(b));
    // a spans 0 to 10 and b spans 5 to 15 on each axis, so the overlap starts at 5 with size 10 -
    // 5 = 5.
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    EXPECT_EQ(a.unionWith(Rect{}), a);
    // Touching edges do not overlap, and the max edge is outside.
    EXPECT_FALSE(a.intersects(Rect{10, 0, 5, 5}));
    // An empty overlap comes back as the default Rect, not as a zero-width Rect at x 10.
    EXPECT_EQ(a.intersection(Rect{10, 0, 5, 5}), Rect());
    EXPECT_TRUE(a.contains(Point{0, 0}));
    EXPECT_FALSE(a.contains(Point{10, 5}));
    EXPECT_TRUE(a.contains(Rect{2, 2, 8, 8}));
    // Each side moves in by the given amount: width 10 - 2 × 2 = 6, height 10 - 2 × 3 = 4.
    EXPECT_EQ(a.insetBy(2, 3), Rect(2, 3, 6, 4));
    // The expected Rect fixes the field order as top, left, bottom, right: x moves by 2, y by 1,
    // width is 10 - 2 - 4 = 4 and height 10 - 1 - 3 = 6.
    EXPECT_EQ(a.inset(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 4, 6));
    // Edges round outward: x from 0.5 to 2.5 becomes 0 to 3, and y from 1.2 to 3.2 becomes 1 to 4.
    EXPECT_EQ((Rect{0.5, 1.2, 2.0, 2.0}).integral(), Rect(0, 1, 3, 3));
}

TEST(Geometry, TransformConcatInvertAndApply) {
    // Scale first, then move: (1, 1) → (2, 2) → (12, 2).
    AffineTransform t =
        AffineTransform::makeScale(2, 2).concat(AffineTransform::makeTranslation(10, 0));
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));
    EXPECT_EQ(t.inverted().apply(Point{12, 2}), (Point{1, 1}));
    // translated() puts the translation first, as the platform does.
    EXPECT_EQ(AffineTransform::makeScale(2, 2).translated(10, 0).apply(Point{1, 1}),
              (Point{22, 2}));
    // The flip maps y to 100 - y, so the span 10 to 40 lands on 60 to 90.
    EXPECT_EQ(AffineTransform::makeFlip(100).apply(Rect{0, 10, 20, 30}), Rect(0, 60, 20, 30));
    // A quarter turn swaps width and height, putting the 20-tall side at x -20 to 0; EXPECT_NEAR
    // is used because cos(π/2) is not exactly zero in doubles.
    Rect rotated = AffineTransform::makeRotation(M_PI / 2).apply(Rect{0, 0, 10, 20});
    EXPECT_NEAR(rotated.width(), 20, 1e-9);
    EXPECT_NEAR(rotated.minX(), -20, 1e-9);
    // A singular transform inverts to itself rather than to infinities.
    AffineTransform singular = AffineTransform::makeScale(0, 1);
    EXPECT_FALSE(singular.isInvertible());
    EXPECT_EQ(singular.inverted(), singular);
}
