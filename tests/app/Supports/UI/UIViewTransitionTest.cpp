/*
 * Tests UIViewTransition in three areas: its direction arithmetic, the off-screen points it
 * computes from a screen and a frame, and the removal of its transform-based moves without
 * disturbing a transform the view already had.
 */
#include <gtest/gtest.h>

#include "app/Supports/UI/UIViewTransition.h"

using namespace UIViewTransition;
using ui::Point;
using ui::Rect;

TEST(UIViewTransition, OppositeDirections) {
    const std::pair<int, int> cases[] = {{1, 2}, {2, 1}, {4, 8}, {8, 4}, {0, 3}, {3, 0}, {12, 0}};
    // 1 and 2 swap, as do 4 and 8. 0 maps to 3 and 3 to 0, and 12 maps to 0.
    for (auto [d, o] : cases) EXPECT_EQ(oppositeSlideDirection(d), o) << d;
}

TEST(UIViewTransition, OffscreenPointsLieJustOutsideTheScreen) {
    const Rect screen{0, 0, 768, 1024};
    const Rect frame{100, 200, 300, 400};  // centre (250, 400)
    // Horizontal directions put the centre half a width (150) past a side edge at the same y.
    // Vertical directions put it half a height (200) past the top or bottom. Direction 0 takes
    // direction 1's x and direction 4's y.
    EXPECT_EQ(offscreenPointForDirection(screen, frame, 1), (Point{768 + 150, 400}));
    EXPECT_EQ(offscreenPointForDirection(screen, frame, 2), (Point{-150, 400}));
    EXPECT_EQ(offscreenPointForDirection(screen, frame, 8), (Point{250, 1024 + 200}));
    EXPECT_EQ(offscreenPointForDirection(screen, frame, 4), (Point{250, -200}));
    EXPECT_EQ(offscreenPointForDirection(screen, frame, 0), (Point{768 + 150, -200}));
}

TEST(UIViewTransition, RemoveTransitionTakesBackOnlyWhatTransitionsAdded) {
    auto view = std::make_shared<ui::View>(Rect{100, 100, 200, 100});
    const auto own = ui::AffineTransform::makeScale(1.5, 1.5);
    view->setTransform(own);
    // The move is applied through the transform, so the presentation centre lands on (400, 500)
    // while the view's own scale stays recoverable.
    transitionMoveTo(*view, {400, 500});
    EXPECT_EQ(view->presentationFrame().center(), (Point{400, 500}));
    transitionSizeTo(*view, {100, 50});
    transitionMoveDirection(*view, kDirectionLeft, 30);
    EXPECT_FALSE(transitionTransform(*view).isIdentity());
    // removeTransition takes away only what the transitions added, leaving the 1.5 scale with no
    // translation.
    removeTransition(*view);
    const auto t = view->transform();
    EXPECT_NEAR(t.a, own.a, 1e-9);
    EXPECT_NEAR(t.d, own.d, 1e-9);
    EXPECT_NEAR(t.tx, 0, 1e-9);
    EXPECT_NEAR(t.ty, 0, 1e-9);
    EXPECT_TRUE(transitionTransform(*view).isIdentity());

    auto other = std::make_shared<ui::View>(Rect{0, 0, 100, 100});
    // transitionTo ends with the view's frame equal to the target rect.
    transitionTo(*other, {200, 200, 50, 20});
    EXPECT_EQ(other->frame(), (Rect{200, 200, 50, 20}));
}
