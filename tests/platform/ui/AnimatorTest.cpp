/*
 * Drives the Animator against a view on the fixture window, stepping the fixture clock. Model
 * properties take their new values at once, while presentation values are interpolated along a
 * timing curve as the clock advances. Completion callbacks are checked for their order, for
 * whether they report finishing or being cut, and for when they fire relative to the clock. The
 * last test checks that however an animation ends, it releases both its views and the callbacks
 * that capture them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/View.h"

using namespace ui;

namespace {

class AnimatorTest : public UiTest {
  protected:
    // The base SetUp runs first so the window exists before the 100 by 100 view at the origin is
    // added; log collects completion strings in the order they fire.
    void SetUp() override {
        UiTest::SetUp();
        view = std::make_shared<View>(Rect(0, 0, 100, 100));
        window->addSubview(view);
    }
    std::shared_ptr<View> view;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(AnimatorTest, ModelChangesAtOncePresentationFollowsTheClock) {
    // The arguments are duration, delay, options, then the block whose property changes are
    // animated.
    Animator::animate(1.0, 0, CurveLinear, [&] {
        view->setCenter({150, 50});
        view->setAlpha(0);
        view->setTransform(AffineTransform::makeScale(2, 2));
    });
    EXPECT_EQ(view->center(), (Point{150, 50}));
    EXPECT_EQ(view->alpha(), 0);
    // The view's frame starts at 0,0,100,100, so its shown centre is still 50,50.
    EXPECT_EQ(view->presentationCenter(), (Point{50, 50}));
    // A quarter of a second into a linear second: centre 50 + 0.25 × 100 = 75, alpha 1 − 0.25 =
    // 0.75, scale 1 + 0.25 × 1 = 1.25.
    advance(0.25);
    EXPECT_NEAR(view->presentationCenter().x, 75, 1e-9);
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-9);
    EXPECT_NEAR(view->presentationTransform().a, 1.25, 1e-9);
    advance(1.0);
    EXPECT_EQ(view->presentationCenter(), (Point{150, 50}));
    EXPECT_FALSE(Animator::hasRunningAnimations());
}

// Each curve is sampled at a quarter of the way; both endpoints must be exact for every curve.
TEST_F(AnimatorTest, CurvesShapeTheProgress) {
    struct Case {
        AnimationCurve curve;
        double atQuarter;
    };
    // Cubic Bézier timing: ease-in starts slow, ease-out fast.
    const Case cases[] = {{AnimationCurve::Linear, 0.25},
                          {AnimationCurve::EaseIn, 0.0934},
                          {AnimationCurve::EaseOut, 0.3781},
                          {AnimationCurve::EaseInOut, 0.1291}};
    for (const auto& c : cases) {
        // The streamed integer identifies which curve failed.
        EXPECT_NEAR(curveValue(c.curve, 0.25), c.atQuarter, 1e-3) << static_cast<int>(c.curve);
        EXPECT_EQ(curveValue(c.curve, 0), 0);
        EXPECT_EQ(curveValue(c.curve, 1), 1);
    }
    Animator::beginAnimations("ease");
    Animator::setAnimationDuration(2);
    Animator::setAnimationCurve(AnimationCurve::EaseIn);
    view->setFrame(Rect(100, 0, 100, 100));
    Animator::commitAnimations();
    // Half a second of a two-second animation is progress 0.25, so x moves 100 × EaseIn(0.25),
    // about 9.3.
    advance(0.5);
    EXPECT_NEAR(view->presentationFrame().x(), 100 * curveValue(AnimationCurve::EaseIn, 0.25),
                1e-9);
}

// End times are: empty, at the next turn; named, at 0.3; delayed, at 0.2 + 0.2 = 0.4; half, at
// 0.5. That sets the expected log order, not the order in which the animations were started.
TEST_F(AnimatorTest, CompletionsRunInEndOrderWithDelays) {
    Animator::animate(
        0.5, [&] { view->setAlpha(0.5); },
        [&](bool f) { log.push_back(std::string("half:") + (f ? "done" : "cut")); });
    Animator::animate(
        0.2, 0.2, AnimationOptionNone,
        [&] {
            view->setCenter({0, 0});
        },
        [&](bool) { log.push_back("delayed"); });
    Animator::beginAnimations("named");
    Animator::setAnimationDuration(0.3);
    Animator::setAnimationDidStopHandler(
        [&](const std::string& id, bool) { log.push_back("stop:" + id); });
    view->setTransform(AffineTransform::makeScale(0.5, 0.5));
    Animator::commitAnimations();
    // Nothing animatable changed: it ends at the next turn.
    Animator::animate(
        5, [] {}, [&](bool f) { log.push_back(f ? "empty" : "?"); });

    advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"empty"}));
    // The delayed animation moves the centre from 50 toward 0, so at 0.1 it still shows 50.
    EXPECT_NEAR(view->presentationCenter().x, 50, 1e-9) << "the delayed one has not started";
    advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"empty", "stop:named", "delayed", "half:done"}));
}

// The first animation moves the centre from 50 to 150 over one second, so half-way through it
// shows 100.
TEST_F(AnimatorTest, ANewAnimationReplacesTheRunningOne) {
    Animator::animate(
        1.0, 0, CurveLinear,
        [&] {
            view->setCenter({150, 50});
        },
        [&](bool f) { log.push_back(f ? "first:done" : "first:cut"); });
    advance(0.5);
    // From the current state: starts where it is shown (100), not at the model (150).
    Animator::animate(
        1.0, 0, CurveLinear | BeginFromCurrentState,
        [&] {
            view->setCenter({0, 50});
        },
        [&](bool f) { log.push_back(f ? "second:done" : "second:cut"); });
    // The second animation starts from the shown 100 and heads for 0.
    EXPECT_NEAR(view->presentationCenter().x, 100, 1e-9);
    advance(0.01);
    // Once the clock moves, the replaced animation has reported being cut, not finished.
    EXPECT_EQ(log, (std::vector<std::string>{"first:cut"}));
    advance(0.49);
    // Half a second into the second animation: 100 + 0.5 × (0 − 100) = 50.
    EXPECT_NEAR(view->presentationCenter().x, 50, 1e-9);
    // Without the option it starts from the model value before the change.
    Animator::animate(1.0, 0, CurveLinear, [&] { view->setCenter({200, 50}); });
    // The model was already 0, set by the second animation, so without BeginFromCurrentState the
    // third animation starts at 0 rather than at the shown 50.
    EXPECT_NEAR(view->presentationCenter().x, 0, 1e-9);
    Animator::finishAll();
    // The third animation has no completion, so finishAll only adds the cut report of the second.
    EXPECT_EQ(log, (std::vector<std::string>{"first:cut", "second:cut"}));
}

TEST_F(AnimatorTest, FinishAllEndsChainsInOrder) {
    Animator::animate(
        0.5, [&] { view->setAlpha(0); },
        [&](bool) {
            log.push_back("fade");
            Animator::animate(
                0.2, [&] { view->setAlpha(1); }, [&](bool) { log.push_back("back"); });
        });
    Animator::animate(
        0.1,
        [&] {
            view->setCenter({1, 1});
        },
        [&](bool) { log.push_back("move"); });
    Animator::finishAll();
    // finishAll runs completions by end time (move at 0.1 before fade at 0.5), and it also
    // finishes the animation that fade's completion starts, so back runs and alpha ends at 1.
    EXPECT_EQ(log, (std::vector<std::string>{"move", "fade", "back"}));
    EXPECT_EQ(view->presentationAlpha(), 1);
    EXPECT_FALSE(Animator::hasRunningAnimations());
}

TEST_F(AnimatorTest, DisabledActionsAndTouchesDuringAnimations) {
    {
        // Inside the scope, changes apply to the presentation at once; after the scope ends,
        // animations are enabled again.
        AnimationsDisabledScope off;
        Animator::animate(1.0, [&] { view->setCenter({300, 300}); });
    }
    EXPECT_EQ(view->presentationCenter(), (Point{300, 300}));
    EXPECT_TRUE(Animator::areAnimationsEnabled());

    // Views moving in an animation take no touches unless it allows them.
    Animator::animate(1.0, [&] { view->setAlpha(0.9); });
    // The view was moved to centre 300,300 above, so this point is on the view, yet while its
    // alpha animates the hit falls through to the window.
    EXPECT_EQ(window->hitTest({300, 300}), window.get());
    Animator::finishAll();
    EXPECT_EQ(window->hitTest({300, 300}), view.get());
    Animator::animate(1.0, 0, AllowUserInteraction, [&] { view->setAlpha(0.8); });
    EXPECT_EQ(window->hitTest({300, 300}), view.get());
}

// Completions usually hold the views they animate while those views record
// the animation: however an animation ends, neither may keep the other alive.
TEST_F(AnimatorTest, AnimationsLetGoOfTheirViewsAndCallbacksHoweverTheyEnd) {
    // Each case pairs a way of ending the animations with the number of completions it should
    // produce.
    struct Case {
        const char* name;
        std::function<void(View&)> end;
        int completions;
    };
    const std::vector<Case> cases = {
        {"runs out", [&](View&) { advance(0.6); }, 1},
        {"finished at once", [](View&) { Animator::finishAll(); }, 1},
        {"replaced",
         [&](View& v) {
             // A new alpha animation replaces the fade, whose completion then runs as cut; 0.2
             // seconds also lets the 0.1-second replacement end.
             Animator::animate(0.1, [&] { v.setAlpha(1); });
             advance(0.2);
         },
         1},
        // Without calling back, so nothing takes the view off the window.
        {"dropped", [](View&) { Animator::reset(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto fading = std::make_shared<View>(Rect(0, 0, 10, 10));
        window->addSubview(fading);
        std::weak_ptr<View> weak = fading;
        int calls = 0;
        // Both the completion and the stop handler capture the view strongly, while the view
        // records the animations, so a leftover reference on either side would keep it alive.
        Animator::animate(
            0.5, [&] { fading->setAlpha(0); },
            [fading, &calls](bool) {
                ++calls;
                fading->removeFromSuperview();
            });
        Animator::beginAnimations("named");
        Animator::setAnimationDidStopHandler([fading](const std::string&, bool) {});
        fading->setCenter({5, 5});
        Animator::commitAnimations();
        // After the reset, the window's subview list is the only owner, so the reference stays
        // valid until the view is removed.
        View& v = *fading;
        fading.reset();
        c.end(v);
        EXPECT_EQ(calls, c.completions);
        // Reset runs no completion, so the test removes the view itself before checking it is
        // freed.
        if (calls == 0) v.removeFromSuperview();
        EXPECT_TRUE(weak.expired());
    }
}
