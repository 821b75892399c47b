/*
 * Tests the progress overlay against a real window from the UiTest fixture. Each test builds its
 * overlay with overlayOnWindow, which wires in a shared HiddenRecorder as the delegate and asks
 * the overlay to leave its superview once it is hidden. The recorder counts hudWasHidden calls and
 * keeps the tag and thread of the latest one, so tests can check when hiding finished and where it
 * was reported. Time moves either through advance or by spinning the main run loop until a
 * condition holds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ControllerFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressOverlay.h"

using namespace ui;

namespace {

// Each hide notification bumps the count and overwrites lastTag and onMain, so those two fields
// describe only the most recent call.
struct HiddenRecorder : ProgressOverlayDelegate {
    int hidden = 0;
    int lastTag = 0;
    bool onMain = false;
    void hudWasHidden(ProgressOverlay& overlay) override {
        ++hidden;
        lastTag = overlay.tag();
        onMain = foundation::RunLoop::isMainThread();
    }
};

class ProgressOverlayTest : public UiTest {
  protected:
    // The overlay is built from the window, takes the recorder as its delegate and has removal on
    // hide turned on, so every test can check that superview() becomes null once hiding ends.
    std::shared_ptr<ProgressOverlay> overlayOnWindow() {
        auto hud = std::make_shared<ProgressOverlay>(*window);
        hud->setDelegate(recorder);
        hud->setRemoveFromSuperViewOnHide(true);
        window->addSubview(hud);
        return hud;
    }
    // Held by shared pointer so the overlay can keep it as its delegate; each test's fixture makes
    // a fresh one, so counts start at zero.
    std::shared_ptr<HiddenRecorder> recorder = std::make_shared<HiddenRecorder>();
};

}  // namespace

TEST_F(ProgressOverlayTest, WorkerModeRunsTheTaskOffTheMainThreadAndCallsBackOnIt) {
    auto hud = overlayOnWindow();
    hud->setTag(1001);
    // Starts true so that only the task's own write can make the off-main check pass.
    std::atomic<bool> ranOnMain{true};
    std::atomic<bool> ran{false};
    hud->showWhileExecuting(
        [&] {
            ranOnMain = foundation::RunLoop::isMainThread();
            ran = true;
        },
        false);
    EXPECT_TRUE(hud->isShown());
    EXPECT_TRUE(hud->isTaskInProgress());
    // Spins the main run loop until the hide callback arrives or five seconds pass; the ASSERT
    // stops the test on timeout because every later check depends on the task having finished.
    ASSERT_TRUE(
        foundation::RunLoop::main().runUntil([&] { return recorder->hidden > 0; }, now() + 5));
    EXPECT_TRUE(ran);
    // ranOnMain being false shows the task ran on another thread, while recorder->onMain shows the
    // hide report came back on the main thread.
    EXPECT_FALSE(ranOnMain);
    EXPECT_TRUE(recorder->onMain);
    EXPECT_EQ(recorder->lastTag, 1001);
    EXPECT_FALSE(hud->isTaskInProgress());
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ProgressOverlayTest, HidesAfterItsDelayAndFadesWhenAnimated) {
    auto hud = overlayOnWindow();
    hud->show(true);
    hud->setLabelText("评分成功");
    // With a 0.5 second delay, nothing is reported at 0.45 seconds; at 0.55 the overlay is no
    // longer shown but still fading, and the delegate hears only after a further kFadeDuration.
    hud->hide(true, 0.5);
    advance(0.45);
    EXPECT_EQ(recorder->hidden, 0);
    advance(0.1);
    EXPECT_FALSE(hud->isShown());
    EXPECT_EQ(recorder->hidden, 0);  // still fading
    advance(ProgressOverlay::kFadeDuration);
    EXPECT_EQ(recorder->hidden, 1);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(ProgressOverlayTest, BlocksTouchesUnlessItsInteractionIsOff) {
    int taps = 0;
    auto button = std::make_shared<Button>(ButtonType::RoundedRect, Rect(300, 480, 160, 60));
    button->addAction([&](Control&) { ++taps; }, TouchUpInside);
    window->addSubview(button);
    auto hud = overlayOnWindow();
    // The button's centre is (300 + 160 / 2, 480 + 60 / 2) = (380, 510); the shown overlay
    // swallows that tap, and once its interaction is off the same tap reaches the button.
    hud->show(false);
    tap({380, 510});
    EXPECT_EQ(taps, 0);
    hud->setUserInteractionEnabled(false);
    tap({380, 510});
    EXPECT_EQ(taps, 1);
}

TEST_F(ProgressOverlayTest, BoxFollowsTextsCustomViewMarginAndOffset) {
    auto hud = overlayOnWindow();
    hud->setLabelText("登录中...");
    hud->setYOffset(-70);
    hud->show(false);
    window->layoutPass();
    // With label text and a y offset of -70, the box is centred horizontally and sits 70 points
    // above the window's vertical centre.
    const Rect plain = hud->boxFrame();
    EXPECT_NEAR(plain.midY(), window->bounds().height() / 2 - 70, 1);
    EXPECT_NEAR(plain.midX(), window->bounds().width() / 2, 1);

    auto custom = std::make_shared<View>(Rect(0, 0, 140, 56));
    hud->setCustomView(custom);
    hud->setMode(ProgressOverlayMode::CustomView);
    hud->setLabelText("");
    hud->setMargin(10);
    hud->setOpacity(0.8);
    window->layoutPass();
    // A 140x56 custom view plus a margin of 10 on every side gives a 160x76 box, with the custom
    // view placed 10 points in from the box's top-left corner.
    EXPECT_EQ(hud->boxFrame().size, (Size{160, 76}));
    EXPECT_EQ(custom->frame().origin, (Point{hud->boxFrame().x() + 10, hud->boxFrame().y() + 10}));
}

TEST_F(ProgressOverlayTest, RendersItsChineseTextInWhiteOnTheBox) {
    auto page = std::make_shared<View>(window->bounds());
    page->setBackgroundColor(Color::white());
    // Inserted at index 0 so the white page lies beneath the overlay and gives a known background
    // colour.
    window->insertSubview(page, 0);
    auto hud = overlayOnWindow();
    hud->setLabelText("正在加载...");
    hud->setDetailsLabelText("请稍候");
    hud->show(false);
    auto shot = renderWindow(*window, "overlay");
    // Both rectangles are converted to window coordinates because the screenshot covers the whole
    // window.
    const Rect text = hud->convertRectTo(hud->label()->frame(), window.get());
    const Rect box = hud->convertRectTo(hud->boxFrame(), window.get());
    // A dark box with white strokes of text on it.
    EXPECT_LT(shot->colorAt(static_cast<int>(box.minX()) + 12, static_cast<int>(box.minY()) + 12).r,
              0.4);
    // More than 30 light pixels inside the label's frame show the text drawn light on the dark
    // box; the pixel at (20, 500) is expected to show the white page behind the overlay.
    EXPECT_GT(lightPixels(*shot, text), 30);
    EXPECT_EQ(shot->colorAt(20, 500), Color::white());
}
