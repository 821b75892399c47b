/*
 * Exercises the scroll view through simulated touches and wheel events. The fixture places an
 * 800-point-tall scroll view whose content is one point taller and routes its delegate calls to a
 * PullRecorder. The recorder logs every offset together with the dragging flag and names the
 * begin, end, rest and arrival events in order; when it is given a refresh header, it also drives
 * the header's states from the offsets as a pull-to-refresh list does. WheelTest reuses the
 * fixture with taller content to check that wheel steps act as a single finger drag, settle at the
 * ends, go to the innermost view that scrolls that way, turn pages and give way to a real finger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/PullRefreshView.h"
#include "platform/ui/ScrollView.h"

using namespace ui;

namespace {

// Drives a refresh header as the store lists do: past 65 points while
// dragging it turns to "release", on letting go there it loads and holds
// 60 points of inset.
struct PullRecorder : ScrollViewDelegate {
    // Every didScroll call appends here, including calls made while settling after the finger
    // lifts, so tests can tell drag offsets from spring-back offsets.
    std::vector<std::pair<Float, bool>> scrolls;  // offset, dragging
    std::vector<std::string> events;
    std::shared_ptr<RefreshHeaderView> header;
    bool loading = false;

    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin"); }
    void scrollViewDidScroll(ScrollView& s) override {
        scrolls.push_back({s.contentOffset().y, s.isDragging()});
        // Header states change only while the finger is down and before loading starts; once
        // loading, the header stays in Loading whatever the offset does.
        if (!header || !s.isDragging() || loading) return;
        const Float y = s.contentOffset().y;
        // A Pulling header drops back to Normal anywhere between -65 and 0, and a Normal header
        // turns Pulling below -65; at exactly -65 nothing changes. For example, -80 turns it
        // Pulling and -50 turns it back.
        if (header->state() == PullRefreshState::Pulling && y > -65 && y < 0)
            header->setState(PullRefreshState::Normal);
        else if (header->state() == PullRefreshState::Normal && y < -65)
            header->setState(PullRefreshState::Pulling);
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        // The " dragging" suffix is added only if the scroll view still reports dragging at this
        // point; tests expect it absent, so the flag is already false when this call arrives.
        events.push_back(std::string("end ") + (decelerate ? "decelerating" : "still") +
                         (s.isDragging() ? " dragging" : ""));
        // Letting go at or beyond -65 starts loading once; the 60-point top inset then keeps the
        // header in view while the scroll view settles.
        if (header && s.contentOffset().y <= -65 && !loading) {
            loading = true;
            header->setState(PullRefreshState::Loading);
            s.setContentInset({60, 0, 0, 0});
        }
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("rest"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("arrived"); }
};

class ScrollViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        scroll = std::make_shared<ScrollView>(Rect(0, 100, 768, 800));
        // One point more than the 800-point frame leaves room to scroll, so vertical drags are
        // taken without alwaysBounceVertical.
        scroll->setContentSize({768, 801});
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<PullRecorder> recorder = std::make_shared<PullRecorder>();
};

}  // namespace

TEST_F(ScrollViewTest, PullingPastTheTopReportsOffsetsWhileDraggingThenSpringsBack) {
    // A 200-point downward stroke starting at the top; past the top the content follows at half
    // pace, so the deepest offset reached is -100.
    stroke({{400, 300}}, {0, 200}, 0.4, 10);
    ASSERT_FALSE(recorder->scrolls.empty());
    // While the finger is down the offsets go past the top at half its pace.
    Float lowest = 0;
    for (auto [y, dragging] : recorder->scrolls) {
        EXPECT_TRUE(dragging);
        lowest = std::min(lowest, y);
    }
    EXPECT_DOUBLE_EQ(lowest, -100);
    // The stroke produces only begin and end, and the end is "decelerating" because the content
    // sits past the top and must spring back.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "end decelerating"}));
    recorder->scrolls.clear();
    // One simulated second lets the spring-back finish: the offset returns to 0, a "rest" event is
    // logged and every offset recorded meanwhile is flagged as not dragging.
    advance(1);
    EXPECT_EQ(recorder->events.back(), "rest");
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_FALSE(scroll->isDecelerating());
    for (auto [y, dragging] : recorder->scrolls) EXPECT_FALSE(dragging);
}

TEST_F(ScrollViewTest, ARefreshHeaderWalksItsStatesAndTheInsetHoldsItOpen) {
    // The header spans y -800 to 0, above the content, so pulling down reveals its bottom edge;
    // index 0 puts it behind other subviews.
    recorder->header = std::make_shared<RefreshHeaderView>(Rect(0, -800, 768, 800));
    scroll->insertSubview(recorder->header, 0);
    EXPECT_EQ(recorder->header->statusLabel()->text(), "下拉刷新...");

    // Down far enough to pass 65, back up above it, down again, let go.
    send(TouchPhase::Began, {{400, 300}});
    auto moveTo = [&](Float y) {
        advance(0.05);
        send(TouchPhase::Moved, {{400, y}});
    };
    moveTo(320);
    // The touch began at 300, so 460 is 160 points down and the half-pace offset is -80; likewise
    // 400 gives -50 and 470 gives -85.
    moveTo(460);  // offset -80
    EXPECT_EQ(recorder->header->state(), PullRefreshState::Pulling);
    EXPECT_EQ(recorder->header->statusLabel()->text(), "松开刷新数据...");
    moveTo(400);  // offset -50
    EXPECT_EQ(recorder->header->state(), PullRefreshState::Normal);
    moveTo(470);  // offset -85
    advance(0.05);
    // Ending at -85 is at or past -65 while not loading, so the recorder switches the header to
    // Loading and sets the 60-point top inset.
    send(TouchPhase::Ended, {{400, 470}});
    EXPECT_EQ(recorder->header->state(), PullRefreshState::Loading);
    EXPECT_EQ(recorder->header->statusLabel()->text(), "正在加载...");
    EXPECT_TRUE(recorder->header->arrowImageView()->isHidden());
    EXPECT_TRUE(recorder->header->activityIndicator()->isAnimating());
    // During this second the scroll view settles against the new inset, at -60 rather than 0.
    advance(1);
    // It rests with the header showing, 60 points down.
    EXPECT_EQ(scroll->contentOffset().y, -60);
}

TEST_F(ScrollViewTest, PagingSnapsToAPageAndAnimatedOffsetsArrive) {
    scroll->setContentSize({768 * 3, 800});
    scroll->setPagingEnabled(true);
    // Dragged and held still before letting go: the nearer page.
    auto dragAndHold = [&](Float from, Float by) {
        send(TouchPhase::Began, {{from, 400}});
        for (int i = 1; i <= 10; ++i) {
            advance(0.05);
            send(TouchPhase::Moved, {{from + by * i / 10, 400}});
        }
        // The 0.2 second pause followed by a move to the same point leaves no velocity at release,
        // so paging picks the nearer page instead of following the motion.
        advance(0.2);
        send(TouchPhase::Moved, {{from + by, 400}});
        send(TouchPhase::Ended, {{from + by, 400}});
        advance(1);
    };
    // A 300-point drag is under half of a 768-point page, so it snaps back to 0; a 500-point drag
    // is over half, so it lands on 768.
    dragAndHold(600, -300);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    dragAndHold(700, -500);
    EXPECT_EQ(scroll->contentOffset().x, 768);
    // A quick flick turns one page even when short.
    stroke({{600, 400}}, {-100, 0}, 0.1, 4);
    advance(1);
    EXPECT_EQ(scroll->contentOffset().x, 768 * 2);
    // Jumps back to page 1 without animation so that only the animated move produces events.
    scroll->setContentOffset({768, 0});

    recorder->events.clear();
    scroll->setContentOffset({768 * 2, 0}, true);
    // An animated setContentOffset leaves the offset unchanged at first and reaches the target
    // after kScrollAnimationDuration, reporting only "arrived" with no drag or deceleration
    // events.
    EXPECT_EQ(scroll->contentOffset().x, 768);
    advance(ScrollView::kScrollAnimationDuration + 0.05);
    EXPECT_EQ(scroll->contentOffset().x, 768 * 2);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"arrived"}));
}

TEST_F(ScrollViewTest, ContentNoTallerThanTheViewDoesNotScrollWithoutBounce) {
    // Content exactly as tall as the view leaves no room, so a drag reports no offsets;
    // alwaysBounceVertical lets the same drag bounce anyway.
    scroll->setContentSize({768, 800});
    stroke({{400, 300}}, {0, 200});
    EXPECT_TRUE(recorder->scrolls.empty());
    scroll->setAlwaysBounceVertical(true);
    stroke({{400, 300}}, {0, 200});
    EXPECT_FALSE(recorder->scrolls.empty());
}

// Checks the header and footer alone, outside any window, using Animator::finishAll to complete
// each state's animation before checking it.
TEST(PullRefreshView, HeaderAndFooterShowTheirTextsInEachState) {
    RefreshHeaderView header({0, -400, 768, 400});
    RefreshFooterView footer({0, 0, 768, 65});
    const struct {
        PullRefreshState state;
        const char* header;
        const char* footer;
    } cases[] = {
        {PullRefreshState::Pulling, "松开刷新数据...", "松开加载更多数据..."},
        {PullRefreshState::Loading, "正在加载...", "正在加载..."},
        {PullRefreshState::Normal, "下拉刷新...", "上拉加载更多..."},
    };
    // Clears animations left over from earlier tests, so finishAll completes only the ones started
    // here.
    Animator::reset();
    for (const auto& c : cases) {
        header.setState(c.state);
        footer.setState(c.state);
        Animator::finishAll();
        EXPECT_EQ(header.statusLabel()->text(), c.header);
        EXPECT_EQ(footer.statusLabel()->text(), c.footer);
        const bool loading = c.state == PullRefreshState::Loading;
        // Loading hides the header's arrow and spins the footer's indicator; the other states do
        // the reverse.
        EXPECT_EQ(header.arrowImageView()->isHidden(), loading);
        EXPECT_EQ(footer.activityIndicator()->isAnimating(), loading);
    }
    // The header's last-update line stays hidden; its parts sit at its bottom edge.
    EXPECT_TRUE(header.lastUpdatedLabel()->isHidden());
    // The header is 400 tall, so a status label below y 300 sits in its bottom quarter, the part
    // that shows first when pulled down.
    EXPECT_GT(header.statusLabel()->frame().y(), 300);
    // The arrows point opposite ways at rest and turn on entering Pulling.
    EXPECT_NEAR(header.arrowImageView()->transform().a, 1, 1e-9);
    EXPECT_NEAR(footer.arrowImageView()->transform().a, -1, 1e-9);
    header.setState(PullRefreshState::Pulling);
    Animator::finishAll();
    EXPECT_NEAR(header.arrowImageView()->transform().a, -1, 1e-9);
}

// The wheel through the window, as the hosts send it: steps drag the scroll
// view under the pointer as a finger would.
class WheelTest : public ScrollViewTest {
  protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        // 2400 points of content in an 800-point frame allow offsets from 0 to 1600.
        scroll->setContentSize({768, 2400});  // offsets 0 to 1600
    }
    // Sends the steps at a window point inside the scroll view by default; the result tells
    // whether any view took the event.
    bool wheel(Point steps, Point at = {400, 300}) { return window->sendScrollWheel(at, steps); }
    // Waiting just past kWheelReleaseDelay with no further steps ends the wheel's drag, as lifting
    // a finger would.
    void release() { advance(ScrollView::kWheelReleaseDelay + 0.01); }
};

TEST_F(WheelTest, StepsDragByTheirDistanceAsOneDragAndStopAtTheEnds) {
    const Float step = ScrollView::kWheelStep;
    struct Case {
        const char* what;
        Float from;
        std::vector<Point> steps;  // one burst
        Float whileDragging;       // past an end: half the pull, as a finger
        Float atRest;
    };
    // A negative y step moves the offset up by kWheelStep. Going "down past the end" from 1600 -
    // step, the first step reaches 1600 and the remaining two count at half, giving 1600 + step
    // before settling at 1600; "up past the top" from step likewise reaches -step, then settles at
    // 0; the sideways x step is ignored.
    const Case cases[] = {
        {"one step down", 0, {{0, -1}}, step, step},
        {"a burst of three down", 300, {{0, -1}, {0, -1}, {0, -1}}, 300 + 3 * step, 300 + 3 * step},
        {"a fine step up", 300, {{0, 0.5}}, 300 - step / 2, 300 - step / 2},
        {"down past the end", 1600 - step, {{0, -3}}, 1600 + step, 1600},
        {"up past the top", step, {{0, 2}, {0, 1}}, -step, 0},
        {"sideways where only vertical scrolls", 300, {{1, -1}}, 300 + step, 300 + step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setContentOffset({0, c.from});
        recorder->events.clear();
        for (Point s : c.steps) {
            EXPECT_TRUE(wheel(s));
            // Steps 0.02 seconds apart fall inside the release delay, so each burst is a single
            // drag with a single begin.
            advance(0.02);
        }
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.whileDragging);
        EXPECT_EQ(scroll->contentOffset().x, 0);
        EXPECT_TRUE(scroll->isDragging());
        release();
        advance(1);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, c.atRest);
        EXPECT_FALSE(scroll->isDragging());
        EXPECT_EQ(recorder->events.front(), "begin");
        EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "begin"), 1);
        // The second event is "end still" when the drag ended in range and "end decelerating" when
        // it must spring back from past an end.
        EXPECT_EQ(recorder->events[1],
                  c.whileDragging == c.atRest ? "end still" : "end decelerating");
    }
    // Steps far enough apart are drags of their own.
    scroll->setContentOffset({0, 0});
    recorder->events.clear();
    wheel({0, -1});
    // Releasing between steps ends the first drag, so the second step starts another: two begins
    // and two steps of offset.
    release();
    wheel({0, -1});
    release();
    EXPECT_EQ(scroll->contentOffset().y, 2 * step);
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "begin"), 2);
}

TEST_F(WheelTest, GoesToTheInnermostViewThatScrollsThatWay) {
    // A strip scrolling sideways inside the tall view.
    auto strip = std::make_shared<ScrollView>(Rect(0, 100, 768, 200));
    strip->setContentSize({768 * 3, 200});
    scroll->addSubview(strip);
    auto inner = std::make_shared<View>(Rect(100, 50, 200, 100));
    strip->addSubview(inner);
    // The scroll view starts at window y 100 and the strip at 100 inside it, so window y 300 lies
    // 100 points into the strip, within inner's 50 to 150.
    const Point overStrip{300, 300};  // window coordinates: inside `inner`
    const Point beside{300, 700};

    // A sideways step over the strip goes to the strip, which scrolls sideways; a vertical step
    // there passes up to the tall view, since the strip cannot scroll vertically.
    EXPECT_TRUE(wheel({1, 0}, overStrip));
    release();
    EXPECT_EQ(strip->contentOffset().x, ScrollView::kWheelStep);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_TRUE(wheel({0, -1}, overStrip));
    release();
    EXPECT_EQ(scroll->contentOffset().y, ScrollView::kWheelStep);
    EXPECT_EQ(strip->contentOffset().x, ScrollView::kWheelStep);

    // Nothing scrolls sideways beside the strip; nothing at all where
    // scrolling is off.
    EXPECT_FALSE(wheel({1, 0}, beside));
    // With scrolling off, the tall view refuses the vertical step too, and the offset stays where
    // the earlier step left it.
    scroll->setScrollEnabled(false);
    EXPECT_FALSE(wheel({0, -1}, beside));
    EXPECT_EQ(scroll->contentOffset().y, ScrollView::kWheelStep);
}

TEST_F(WheelTest, APagingViewTurnsOnePageInTheWheelsDirection) {
    scroll->setContentSize({768 * 3, 800});
    scroll->setPagingEnabled(true);
    // Each positive step turns one page right and stops at the last page, 2; a step of -0.25 still
    // turns a full page back, to 0, and a further -1 stays at 0.
    const struct {
        Float steps;
        Float page;
    } turns[] = {{1, 1}, {1, 2}, {1, 2}, {-1, 1}, {-0.25, 0}, {-1, 0}};
    for (const auto& t : turns) {
        wheel({t.steps, 0});
        release();
        advance(1);
        EXPECT_EQ(scroll->contentOffset().x, 768 * t.page) << t.steps;
    }
}

TEST_F(WheelTest, AFingerTakesOverFromTheWheelAndTheWheelWaitsForAFinger) {
    // This step starts a wheel drag that is still open when the finger touches down.
    wheel({0, -1});
    // The finger's drag begins where the wheel left the content.
    send(TouchPhase::Began, {{400, 500}});
    advance(0.05);
    send(TouchPhase::Moved, {{400, 450}});
    advance(0.05);
    send(TouchPhase::Moved, {{400, 400}});
    // The finger's move ends the wheel drag and carries on from the wheel's offset, so the offset
    // ends up beyond one wheel step.
    EXPECT_FALSE(scroll->isWheeling());
    const Float dragged = scroll->contentOffset().y;
    EXPECT_GT(dragged, ScrollView::kWheelStep);
    // A wheel step during a finger drag is ignored and leaves the offset unchanged.
    wheel({0, -1});
    EXPECT_EQ(scroll->contentOffset().y, dragged);
    // Holding still for 0.3 seconds before lifting leaves no velocity, so the content stays where
    // the finger left it.
    advance(0.3);
    send(TouchPhase::Moved, {{400, 400}});
    send(TouchPhase::Ended, {{400, 400}});
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, dragged);
}
