/*
 * Drives taps, swipes, long presses and pans through recognizers attached to a full-width surface
 * view. It checks the actions each recognizer fires, the states and surface-relative locations
 * they report, and what the surface's own touch handlers see. The fixture puts the surface at y
 * 100 in the window, so a window point (x, y) reads as (x, y - 100) in the surface. Each test
 * builds its recognizers with add, which hooks a Recorder before attaching. It then feeds events
 * with tap, stroke and send, and uses advance between events where timing matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace ui;

namespace {

// Records every action with the recognizer's state.
struct Recorder {
    // One entry per action call, in firing order; states and locations stay index-aligned, so
    // states[i] and locations[i] come from the same call.
    std::vector<GestureState> states;
    std::vector<Point> locations;
    // The action captures this, so the Recorder must stay alive as long as the recognizer can
    // fire; in is the view the location is reported in.
    void attach(GestureRecognizer& g, const View* in) {
        g.addAction([this, in](GestureRecognizer& r) {
            states.push_back(r.state());
            locations.push_back(r.locationInView(in));
        });
    }
    int count() const { return static_cast<int>(states.size()); }
};

// Appends one letter per touch callback (B, M, E, C), so "BC" means the view's touch began and was
// then cancelled.
class TouchLog : public View {
  public:
    using View::View;
    void touchesBegan(const Touches&, const Event&) override { log += "B"; }
    void touchesMoved(const Touches&, const Event&) override { log += "M"; }
    void touchesEnded(const Touches&, const Event&) override { log += "E"; }
    void touchesCancelled(const Touches&, const Event&) override { log += "C"; }
    std::string log;
};

// Each answer is a plain field the test flips between taps; the defaults let touches through,
// allow beginning and refuse simultaneous recognition.
class Delegate : public GestureRecognizerDelegate {
  public:
    bool receive = true, begin = true, together = false;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override {
        return receive;
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        GestureRecognizer&, GestureRecognizer&) override {
        return together;
    }
};

class GestureTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Spans the window's width from y 100; every expected location below subtracts those 100
        // points.
        surface = std::make_shared<TouchLog>(Rect(0, 100, 768, 800));
        window->addSubview(surface);
    }
    // The recorder is hooked before the recognizer goes onto the surface, so no action fires
    // unrecorded; locations are reported in surface coordinates.
    template <class T>
    std::shared_ptr<T> add(Recorder& rec) {
        auto g = std::make_shared<T>();
        rec.attach(*g, surface.get());
        surface->addGestureRecognizer(g);
        return g;
    }
    std::shared_ptr<TouchLog> surface;
};

}  // namespace

TEST_F(GestureTest, TapRecognizesAndFails) {
    Recorder rec;
    auto tapG = add<TapGestureRecognizer>(rec);
    // Window point (200, 300) lands at (200, 200) in the surface.
    tap({200, 300});
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.states[0], GestureState::Ended);
    EXPECT_EQ(rec.locations[0], (Point{200, 200}));
    EXPECT_EQ(surface->log, "BC") << "the view's touch is cancelled once the tap is recognized";

    // Moving too far, two fingers for a one-finger tap, and a lift never seen.
    stroke({{200, 300}}, {30, 0});
    send(TouchPhase::Began, {{100, 300}, {140, 300}});
    send(TouchPhase::Ended, {{100, 300}, {140, 300}});
    // Still 1: none of the three sequences above was recognized.
    EXPECT_EQ(rec.count(), 1);

    // Two taps required: the second must come soon.
    tapG->setNumberOfTapsRequired(2);
    tap({300, 300});
    // 0.1 seconds between the taps is within the double-tap window; the 0.5 below is not.
    advance(0.1);
    tap({302, 300});
    EXPECT_EQ(rec.count(), 2);
    tap({300, 300});
    advance(0.5);  // too slow
    tap({300, 300});
    EXPECT_EQ(rec.count(), 2);

    // Two fingers required.
    tapG->setNumberOfTapsRequired(1);
    tapG->setNumberOfTouchesRequired(2);
    // A one-finger tap no longer counts once two touches are required.
    tap({300, 300});
    EXPECT_EQ(rec.count(), 2);
    send(TouchPhase::Began, {{100, 300}, {140, 300}});
    send(TouchPhase::Ended, {{100, 300}, {140, 300}});
    EXPECT_EQ(rec.count(), 3);
    // The fingers at x 100 and 140 average to x 120, and y 300 becomes 200 in the surface.
    EXPECT_EQ(rec.locations.back(), (Point{120, 200}));
}

TEST_F(GestureTest, SwipeDirectionsAndTouchCounts) {
    // Each row is one swipe: the wanted directions and finger count, the start points, the offset
    // applied, how long the stroke takes, and whether one action is expected.
    struct Case {
        const char* what;
        unsigned direction;
        int fingers;
        std::vector<Point> from;
        Point delta;
        double duration;
        bool recognized;
    };
    const Case cases[] = {
        {"left", SwipeDirectionLeft, 1, {{600, 300}}, {-300, 0}, 0.2, true},
        {"left, wanted right", SwipeDirectionRight, 1, {{600, 300}}, {-300, 0}, 0.2, false},
        {"both directions",
         SwipeDirectionLeft | SwipeDirectionRight,
         1,
         {{100, 300}},
         {300, 0},
         0.2,
         true},
        {"too short", SwipeDirectionLeft, 1, {{600, 300}}, {-30, 0}, 0.2, false},
        {"too slow", SwipeDirectionLeft, 1, {{600, 300}}, {-100, 0}, 2.0, false},
        {"too steep", SwipeDirectionLeft, 1, {{600, 300}}, {-100, 100}, 0.2, false},
        {"up", SwipeDirectionUp, 1, {{300, 600}}, {0, -200}, 0.2, true},
        {"two fingers", SwipeDirectionRight, 2, {{100, 300}, {100, 340}}, {300, 0}, 0.2, true},
        {"one finger for two", SwipeDirectionRight, 2, {{100, 300}}, {300, 0}, 0.2, false},
        {"two fingers for one",
         SwipeDirectionRight,
         1,
         {{100, 300}, {100, 340}},
         {300, 0},
         0.2,
         false},
    };
    // Each case gets a fresh Recorder and recognizer, so counts do not carry over between cases.
    for (const auto& c : cases) {
        Recorder rec;
        auto swipe = add<SwipeGestureRecognizer>(rec);
        swipe->setDirection(c.direction);
        swipe->setNumberOfTouchesRequired(c.fingers);
        stroke(c.from, c.delta, c.duration);
        EXPECT_EQ(rec.count(), c.recognized ? 1 : 0) << c.what;
        // Removed before rec goes out of scope, since its action captures rec; otherwise the next
        // case's stroke would reach this recognizer too.
        surface->removeGestureRecognizer(swipe.get());
    }
}

TEST_F(GestureTest, LongPressWalksItsStates) {
    Recorder rec;
    add<LongPressGestureRecognizer>(rec);
    send(TouchPhase::Began, {{300, 300}});
    // 0.4 seconds held is short of the press duration; another 0.2 (0.6 in all) crosses it and the
    // action fires with Began.
    advance(0.4);
    EXPECT_EQ(rec.count(), 0);
    advance(0.2);
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.states[0], GestureState::Began);
    // Recognition cancels the touch the surface already had.
    EXPECT_EQ(surface->log, "BC");
    send(TouchPhase::Moved, {{350, 320}});
    send(TouchPhase::Ended, {{360, 330}});
    ASSERT_EQ(rec.count(), 3);
    EXPECT_EQ(rec.states[1], GestureState::Changed);
    // (350, 320) in the window, less the surface's 100 points.
    EXPECT_EQ(rec.locations[1], (Point{350, 220}));
    EXPECT_EQ(rec.states[2], GestureState::Ended);

    // Lifted early, or moved before the time: nothing.
    send(TouchPhase::Began, {{300, 300}});
    advance(0.2);
    send(TouchPhase::Ended, {{300, 300}});
    send(TouchPhase::Began, {{300, 300}});
    // Moving 30 points before the time is up means no action fires, even a full second later.
    send(TouchPhase::Moved, {{330, 300}});
    advance(1.0);
    send(TouchPhase::Ended, {{330, 300}});
    EXPECT_EQ(rec.count(), 3);

    // A cancelled sequence ends a held press with Cancelled.
    send(TouchPhase::Began, {{300, 300}});
    advance(0.6);
    // Cancelling every active touch mid-press turns the held Began into a Cancelled action.
    window->touchRouter().cancelAll(now());
    EXPECT_EQ(rec.states.back(), GestureState::Cancelled);
}

TEST_F(GestureTest, PanReportsTranslation) {
    Recorder rec;
    auto pan = add<PanGestureRecognizer>(rec);
    Point translation;
    // This second action is registered after the Recorder's and reads the translation on each
    // call, so its final value is the one taken at Ended.
    pan->addAction(
        [&](GestureRecognizer&) { translation = pan->translationInView(surface.get()); });
    send(TouchPhase::Began, {{100, 300}});
    // Five points of movement stay below the pan threshold.
    send(TouchPhase::Moved, {{105, 300}});
    EXPECT_EQ(rec.count(), 0) << "a few points are not a pan";
    advance(0.1);
    send(TouchPhase::Moved, {{130, 310}});
    advance(0.1);
    send(TouchPhase::Moved, {{150, 320}});
    send(TouchPhase::Ended, {{150, 320}});
    ASSERT_EQ(rec.count(), 3);
    EXPECT_EQ(rec.states.front(), GestureState::Began);
    EXPECT_EQ(rec.states.back(), GestureState::Ended);
    // From (100, 300) to (150, 320): 50 across, 20 down.
    EXPECT_EQ(translation, (Point{50, 20}));
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 0, 1e-9) << "reset after the gesture";
}

TEST_F(GestureTest, DelegateDecidesWhatARecognizerSees) {
    Recorder rec;
    auto tapG = add<TapGestureRecognizer>(rec);
    auto delegate = std::make_shared<Delegate>();
    // The recognizer's answers now come from delegate, whose fields start permissive.
    tapG->setDelegate(delegate);

    // Refusing the touch keeps it from the recognizer, so the surface sees it begin and end with
    // no cancel.
    delegate->receive = false;
    tap({300, 300});
    EXPECT_EQ(rec.count(), 0);
    EXPECT_EQ(surface->log, "BE") << "the view keeps its touch";

    delegate->receive = true;
    // The recognizer gets the touch but may not begin, so no action fires.
    delegate->begin = false;
    tap({300, 300});
    EXPECT_EQ(rec.count(), 0);

    delegate.reset();  // a delegate that is gone asks nothing
    // A count of 1 here relies on the recognizer not keeping the delegate alive once the test's
    // shared_ptr is reset.
    tap({300, 300});
    EXPECT_EQ(rec.count(), 1);
}

TEST_F(GestureTest, OnlyOneRecognizerWinsUnlessAllowedTogether) {
    Recorder inner, outer;
    // At (100, 100) in the surface, that is window (100, 200) to (300, 400), so the tap at (200,
    // 300) falls inside it.
    auto child = std::make_shared<View>(Rect(100, 100, 200, 200));
    surface->addSubview(child);
    auto innerTap = std::make_shared<TapGestureRecognizer>();
    // nullptr is passed as the view for the inner recorder's locations; only counts are checked
    // here.
    inner.attach(*innerTap, nullptr);
    child->addGestureRecognizer(innerTap);
    add<TapGestureRecognizer>(outer);

    // Both recognizers see the same touch; the inner one wins and the outer one gets nothing.
    tap({200, 300});
    EXPECT_EQ(inner.count(), 1);
    EXPECT_EQ(outer.count(), 0);

    auto delegate = std::make_shared<Delegate>();
    delegate->together = true;
    // Allowing simultaneous recognition on one side of the pair is enough for both to fire.
    innerTap->setDelegate(delegate);
    tap({200, 300});
    EXPECT_EQ(inner.count(), 2);
    EXPECT_EQ(outer.count(), 1);
}

TEST_F(GestureTest, ButtonKeepsItsTapFromAnEnclosingTapRecognizer) {
    Recorder rec;
    add<TapGestureRecognizer>(rec);
    // At (0, 0) in the surface, that is window (0, 100) to (100, 200).
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 100, 100));
    int clicks = 0;
    button->addAction([&](Control&) { ++clicks; }, TouchUpInside);
    surface->addSubview(button);
    // Inside the button: it gets its click and the enclosing tap recognizer stays silent.
    tap({50, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec.count(), 0);
    // Outside the button, the surface's recognizer fires.
    tap({500, 500});
    EXPECT_EQ(rec.count(), 1);
}
