/*
 * Tests of the window on the UiTest fixture. They cover rotation, which resizes views by their
 * autoresizing masks and tells a rotation client; the status bar hiding and showing with
 * animation; the network activity indicator drawn in a status bar; text and keys reaching the
 * first responder or the front screen; and an image view stepping through frames. Small local
 * classes record what the window asks of them. Root logs rotation callbacks with its view's size
 * at that moment, Typist edits a string as text arrives, and KeyTaker logs each key it is offered.
 * Time moves only through advance() or Animator::finishAll(), so every timing here is exact.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBarView.h"

using namespace ui;

namespace {

// Rotation client whose answers the test steers and whose log it compares; entries read
// "will:<orientation>@<w>x<h>", "animate:<orientation>@<w>x<h>" and "did:<orientation rotated
// from>".
class Root : public RotationClient {
  public:
    std::vector<std::string> calls;
    bool allowLandscape = true;
    std::shared_ptr<View> view;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) override {
        // Portrait orientations are always accepted; landscape ones only while allowLandscape
        // holds.
        return allowLandscape || isPortrait(o);
    }
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double d) override {
        // The size is read at call time, so the log proves the order: "will" still sees the
        // portrait 768x1004 and "animate" already sees 1024x748.
        calls.push_back("will:" + std::to_string(static_cast<int>(o)) + "@" + sizeOf());
    }
    void willAnimateRotationToInterfaceOrientation(InterfaceOrientation o, double d) override {
        calls.push_back("animate:" + std::to_string(static_cast<int>(o)) + "@" + sizeOf());
    }
    void didRotateFromInterfaceOrientation(InterfaceOrientation from) override {
        calls.push_back("did:" + std::to_string(static_cast<int>(from)));
    }
    // view must be set before any rotation reaches the callbacks; sizes are truncated to whole
    // numbers.
    std::string sizeOf() const {
        return std::to_string(static_cast<int>(view->frame().width())) + "x" +
               std::to_string(static_cast<int>(view->frame().height()));
    }
};

class Typist : public View {
  public:
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        // Deleting from an empty text does nothing; pop_back drops one byte, and the test deletes
        // only after the ASCII "ab".
        if (!text.empty()) text.pop_back();
    }
    std::string text;
};

// Takes the keys it is told to and writes down every key it is offered.
class KeyTaker : public Typist {
  public:
    KeyTaker(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // Every offer is logged whatever the answer; returning false lets the key move on, returning
    // `takes` as true ends its path.
    bool keyDown(Key key) override {
        log_.push_back(name_ + ":" + std::to_string(static_cast<int>(key)));
        return takes;
    }
    bool takes = false;

  private:
    std::string name_;
    // A reference, so the vector passed in must outlive the KeyTaker.
    std::vector<std::string>& log_;
};

}  // namespace

using WindowTest = UiTest;

TEST_F(WindowTest, RotationResizesAndTellsTheRoot) {
    auto root = std::make_shared<Root>();
    root->view = std::make_shared<View>(Screen::main().applicationFrame());
    root->view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Sits on the bottom edge of the portrait screen: 904 + 100 = 1024.
    auto panel = std::make_shared<View>(Rect(0, 904, 768, 100));
    panel->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    root->view->addSubview(panel);
    window->addSubview(root->view);
    window->setRotationClient(root);
    EXPECT_EQ(window->frame(), Rect(0, 0, 768, 1024));

    EXPECT_TRUE(window->rotateTo(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(window->frame(), Rect(0, 0, 1024, 768));
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 1024, 768));
    EXPECT_EQ(Screen::main().applicationFrame(), Rect(0, 20, 1024, 748));
    EXPECT_EQ(root->view->frame(), Rect(0, 20, 1024, 748));
    // FlexibleTopMargin keeps the panel on the bottom edge: the root is 748 tall in landscape, and
    // 748 - 100 = 648.
    EXPECT_EQ(panel->frame(), Rect(0, 648, 1024, 100));
    EXPECT_EQ(window->statusBar()->frame().width(), 1024);
    EXPECT_EQ(root->calls, (std::vector<std::string>{"will:4@768x1004", "animate:4@1024x748"}));
    // didRotate comes only once the rotation animation has run, so the clock is moved just past
    // its duration.
    advance(Window::kRotationDuration + 0.01);
    EXPECT_EQ(root->calls.back(), "did:1");

    // Refused, or the same orientation: nothing happens.
    root->allowLandscape = false;
    // Refused by shouldAutorotateToInterfaceOrientation, because allowLandscape is now false.
    EXPECT_FALSE(window->rotateTo(InterfaceOrientation::LandscapeRight));
    // Already the current orientation, so false even though it was accepted before.
    EXPECT_FALSE(window->rotateTo(InterfaceOrientation::LandscapeLeft));
    // A portrait orientation passes the client's check, and with animation off didRotate arrives
    // before the call returns, naming LandscapeLeft as the orientation rotated from.
    EXPECT_TRUE(window->rotateTo(InterfaceOrientation::PortraitUpsideDown, false));
    EXPECT_EQ(root->calls.back(), "did:4") << "at once without animation";
    EXPECT_EQ(panel->frame(), Rect(0, 904, 768, 100));
}

TEST_F(WindowTest, StatusBarSlidesAway) {
    auto& screen = Screen::main();
    EXPECT_EQ(screen.applicationFrame(), Rect(0, 20, 768, 1004));
    screen.setStatusBarHidden(true, StatusBarAnimation::Slide);
    EXPECT_EQ(screen.applicationFrame(), Rect(0, 0, 768, 1024));
    EXPECT_EQ(screen.statusBarFrame(), Rect());
    // The model frame jumps at once to -20, just above the screen, while the presentation frame
    // below is still on its way there.
    EXPECT_EQ(window->statusBar()->frame().y(), -20);
    advance(Screen::kStatusBarAnimationDuration / 2);
    const Float midway = window->statusBar()->presentationFrame().y();
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -20);
    screen.setStatusBarHidden(false, StatusBarAnimation::Fade);
    // Ends every running animation so the fade back can be checked at its final values.
    Animator::finishAll();
    EXPECT_EQ(window->statusBar()->frame().y(), 0);
    EXPECT_EQ(window->statusBar()->alpha(), 1);
    // Whatever is added later stays under the status bar.
    window->addSubview(std::make_shared<View>(Rect(0, 0, 768, 1024)));
    // The status bar stays the last subview, so it is drawn over views added after it.
    EXPECT_EQ(window->subviews().back().get(), window->statusBar());
}

// The network activity indicator is drawn beside the clock, in every
// orientation, only while it is on, and turns on the clock.
TEST_F(WindowTest, StatusBarShowsTheNetworkActivityIndicatorOnlyWhileOn) {
    // Counts the pixels inside `box` whose red channel is above 0.3, which is how "lit" is judged.
    auto lit = [](const graphics::ImagePtr& image, const Rect& box) {
        int count = 0;
        for (int y = static_cast<int>(box.y()); y < static_cast<int>(box.maxY()); ++y)
            for (int x = static_cast<int>(box.x()); x < static_cast<int>(box.maxX()); ++x)
                count += image->colorAt(x, y).r > 0.3;
        return count;
    };
    for (Float width : {768.0, 1024.0}) {
        SCOPED_TRACE(width);
        // A bar on its own, not in the window, at each orientation's screen width.
        StatusBarView bar(Rect(0, 0, width, Screen::kStatusBarHeight));
        const Rect box = StatusBarView::activityIndicatorRect(width);
        EXPECT_GT(box.x(), 0);
        // The indicator must lie left of the middle of the bar with at least 20 points to spare.
        EXPECT_LT(box.maxX(), width / 2 - 20) << "left of the clock";
        auto render = [&] {
            graphics::Painter painter(bar.bounds().size);
            bar.render(painter);
            return painter.makeImage();
        };
        StatusBarView::setNetworkActivityIndicatorVisible(false);
        EXPECT_EQ(lit(render(), box), 0);
        StatusBarView::setNetworkActivityIndicatorVisible(true);
        auto first = render();
        advance(0.5);
        auto next = render();
        // The visibility is set through a static call, so it is turned off again before the
        // checks, whether they pass or fail.
        StatusBarView::setNetworkActivityIndicatorVisible(false);
        EXPECT_GT(lit(first, box), 10);
        bool turned = false;
        // Any pixel that differs between the two renders half a second apart shows the indicator
        // turning.
        for (int y = static_cast<int>(box.y()); y < static_cast<int>(box.maxY()); ++y)
            for (int x = static_cast<int>(box.x()); x < static_cast<int>(box.maxX()); ++x)
                turned = turned || first->colorAt(x, y) != next->colorAt(x, y);
        EXPECT_TRUE(turned);
        EXPECT_EQ(lit(render(), box), 0);
    }
}

TEST_F(WindowTest, KeyboardTextGoesToTheFirstResponder) {
    auto typist = std::make_shared<Typist>();
    // A view can become first responder only once it is in a window.
    EXPECT_FALSE(typist->becomeFirstResponder()) << "not in a window";
    window->addSubview(typist);
    // With no first responder the text goes nowhere and sendText reports false.
    EXPECT_FALSE(window->sendText("x"));
    EXPECT_TRUE(typist->becomeFirstResponder());
    window->sendText("书");
    window->sendText("ab");
    window->sendDeleteBackward();
    EXPECT_EQ(typist->text, "书a");
    // Leaving the window also ends the view's first-responder status.
    typist->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
}

// Three frames over 0.3 s give 0.1 s each. At 0.15 s the view shows frame 1, at 0.25 s frame 2,
// and at 0.35 s frame 0 of the second round. After two rounds (0.6 s) it stops; 0.65 s is past
// that, so the still image returns.
TEST_F(WindowTest, ImageViewPlaysItsFramesOnTheClock) {
    std::vector<graphics::ImagePtr> frames;
    for (double shade : {0.0, 0.5, 1.0}) {
        graphics::Painter p({4, 4});
        p.setFillColor(Color::fromWhite(shade));
        p.fillRect(Rect(0, 0, 4, 4));
        frames.push_back(p.makeImage());
    }
    auto still = frames[0];
    auto view = std::make_shared<ImageView>(still);
    EXPECT_EQ(view->frame(), Rect(0, 0, 4, 4));
    view->setAnimationImages(frames);
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    window->addSubview(view);
    view->startAnimating();
    EXPECT_EQ(view->currentImage(), frames[0]);
    advance(0.15);
    EXPECT_EQ(view->currentImage(), frames[1]);
    advance(0.1);
    EXPECT_EQ(view->currentImage(), frames[2]);
    advance(0.1);
    EXPECT_EQ(view->currentImage(), frames[0]) << "second round";
    EXPECT_TRUE(view->isAnimating());
    advance(0.3);
    EXPECT_FALSE(view->isAnimating()) << "two rounds, then the still image";
    EXPECT_EQ(view->currentImage(), still);

    // An animated image plays its own frames by their delays.
    auto gif = graphics::Image::animated(frames, 0.3);
    view->setImage(gif);
    // Compared by surface, against the frames the animated image itself holds.
    EXPECT_EQ(view->currentImage()->surface(), gif->frames()[0].surface.get());
    advance(0.25);
    EXPECT_EQ(view->currentImage()->surface(), gif->frames()[2].surface.get());
}

TEST_F(WindowTest, AKeyGoesUpTheFirstRespondersChainElseToTheFrontScreen) {
    std::vector<std::string> log;
    auto screen = [&](const std::string& name) {
        auto controller = std::make_shared<ViewController>();
        controller->setView(std::make_shared<KeyTaker>(name, log));
        return controller;
    };
    // The static_cast holds only because each controller made by `screen` has a KeyTaker as its
    // view.
    auto taker = [](const std::shared_ptr<ViewController>& c) {
        return static_cast<KeyTaker*>(c->viewIfLoaded().get());
    };
    const std::string right = ":" + std::to_string(static_cast<int>(Key::Right));
    // With no root view controller there is no one to offer the key to.
    EXPECT_FALSE(window->sendKey(Key::Right)) << "no screen at all";

    auto shelf = screen("shelf");
    auto nav = std::make_shared<NavigationController>(shelf);
    ViewController::setRootViewController(*window, nav);
    EXPECT_FALSE(window->sendKey(Key::Right));
    EXPECT_EQ(log, std::vector<std::string>{"shelf" + right});

    // The top of the navigation is the front screen; what it leaves goes up
    // past it.
    auto reader = screen("reader");
    nav->pushViewController(reader, false);
    log.clear();
    taker(shelf)->takes = true;
    // Only the top of the navigation is offered the key. shelf would take it, but since reader
    // refuses, the key does not go back down the stack.
    EXPECT_FALSE(window->sendKey(Key::Right));
    EXPECT_EQ(log, std::vector<std::string>{"reader" + right});
    taker(reader)->takes = true;
    log.clear();
    EXPECT_TRUE(window->sendKey(Key::Right));
    EXPECT_EQ(log, std::vector<std::string>{"reader" + right});

    // A presented screen is in front of it.
    auto sheet = screen("sheet");
    reader->presentViewController(sheet, false);
    log.clear();
    // Only the presented sheet is offered the key; reader, which takes it, is never asked.
    EXPECT_FALSE(window->sendKey(Key::Right));
    EXPECT_EQ(log, std::vector<std::string>{"sheet" + right});
    sheet->dismissViewController(false);

    // A first responder and the views around it come before the front screen.
    auto field = std::make_shared<KeyTaker>("field", log);
    auto box = std::make_shared<KeyTaker>("box", log);
    box->addSubview(field);
    reader->view()->addSubview(box);
    ASSERT_TRUE(field->becomeFirstResponder());
    log.clear();
    EXPECT_TRUE(window->sendKey(Key::Right));
    // The key climbs from the first responder through its superview to the front screen's view,
    // where it is taken.
    EXPECT_EQ(log, (std::vector<std::string>{"field" + right, "box" + right, "reader" + right}));
    // Removed so that no first responder of this test is left inside reader's view.
    box->removeFromSuperview();
}
