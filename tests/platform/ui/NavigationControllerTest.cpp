/*
 * Drives a navigation controller set as the window's root, with screens that write each lifecycle
 * callback into a shared journal as "name event". Tests push and pop with and without animation,
 * then read the journal with take, which hands back the lines so far and leaves the next batch
 * empty. Animated transitions only finish once advance passes kTransitionDuration. Other tests
 * cover the bar's title, items and back button, hiding the bars, rotation, freeing popped screens
 * and full-screen layout.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewTree.h"

using namespace ui;

namespace {

class NavigationControllerTest : public UiTest {
  protected:
    Journal journal;
    // Titles each screen with its name, so the bar and back button can be checked against it.
    std::shared_ptr<RecordingController> make(const std::string& name) {
        auto c = std::make_shared<RecordingController>(name, journal);
        c->setTitle(name);
        return c;
    }
};

}  // namespace

TEST_F(NavigationControllerTest, PushAndPopCallTheAppearanceCallbacksInOrder) {
    auto root = make("root");
    auto nav = std::make_shared<NavigationController>(root);
    ViewController::setRootViewController(*window, nav);
    EXPECT_EQ(journal.take(),
              (std::vector<std::string>{"root load", "root willAppear", "root didAppear"}));

    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        auto detail = make("detail");
        nav->pushViewController(detail, animated);
        if (animated) {
            // The views move first; the did-callbacks wait for the slide.
            EXPECT_EQ(journal.lines, (std::vector<std::string>{"detail load", "root willDisappear",
                                                               "detail willAppear"}));
            advance(NavigationController::kTransitionDuration + 0.05);
        }
        // journal.lines was only read, not taken, so when animated this take still starts with the
        // three entries checked above.
        EXPECT_EQ(journal.take(), (std::vector<std::string>{
                                      "detail load", "root willDisappear", "detail willAppear",
                                      "root didDisappear", "detail didAppear"}));
        EXPECT_EQ(nav->topViewController(), detail);
        EXPECT_EQ(detail->navigationController(), nav.get());
        // The covered root's view leaves the hierarchy once the push completes.
        EXPECT_EQ(root->viewIfLoaded()->superview(), nullptr);

        EXPECT_EQ(nav->popViewController(animated), detail);
        if (animated) advance(NavigationController::kTransitionDuration + 0.05);
        EXPECT_EQ(journal.take(),
                  (std::vector<std::string>{"detail willDisappear", "root willAppear",
                                            "detail didDisappear", "root didAppear"}));
        // A popped screen is detached from the controller and its view removed.
        EXPECT_EQ(detail->navigationController(), nullptr);
        EXPECT_EQ(detail->viewIfLoaded()->superview(), nullptr);
    }
    // The root stays.
    EXPECT_EQ(nav->popViewController(false), nullptr);
}

TEST_F(NavigationControllerTest, PopToRootTellsOnlyTheTopAndTheRoot) {
    auto root = make("root");
    auto nav = std::make_shared<NavigationController>(root);
    ViewController::setRootViewController(*window, nav);
    nav->pushViewController(make("a"), false);
    nav->pushViewController(make("b"), false);
    journal.take();
    // Both a and b come back, but a was never shown and gets no callbacks.
    auto popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"b willDisappear", "root willAppear",
                                                        "b didDisappear", "root didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, BarShowsTitlesItemsAndBackAndCanHide) {
    auto root = make("书架");
    auto nav = std::make_shared<NavigationController>(root);
    ViewController::setRootViewController(*window, nav);
    int done = 0;
    auto detail = make("详情");
    detail->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>("完成", BarButtonItemStyle::Plain, [&] { ++done; }));
    nav->pushViewController(detail, false);
    window->layoutPass();

    auto& bar = nav->navigationBar();
    EXPECT_EQ(bar.titleLabel()->text(), "详情");
    auto shot = renderWindow(*window, "navigation");
    // The title's rectangle in window coordinates, where the rendered image is measured.
    const Rect title = bar.titleLabel()->convertRectTo(bar.titleLabel()->bounds(), window.get());
    EXPECT_GT(lightPixels(*shot, title), 50);  // white title on the bar
    ASSERT_NE(bar.backButton(), nullptr);
    // The back button carries the title of the screen below.
    EXPECT_EQ(bar.backButton()->currentTitle(), "书架");
    auto right = std::dynamic_pointer_cast<Button>(bar.rightView());
    ASSERT_NE(right, nullptr);
    right->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(done, 1);

    bar.backButton()->sendActionsForControlEvents(TouchUpInside);
    // Going back animates; one second is long enough for it to finish.
    advance(1);
    EXPECT_EQ(nav->topViewController(), root);

    nav->setNavigationBarHidden(true, false);
    EXPECT_TRUE(bar.isHidden());
    // With the bar hidden at once, the root's view moves up to the top.
    EXPECT_EQ(root->viewIfLoaded()->frame().y(), 0);
    // Shown again with animation; after 0.5 seconds the bar is visible and the view sits below it.
    nav->setNavigationBarHidden(false, true);
    advance(0.5);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(root->viewIfLoaded()->frame().y(), NavigationBar::kHeight);
}

// The bars' slides end well whether the controller stays or goes meanwhile.
TEST_F(NavigationControllerTest, BarSlidesEndWhetherOrNotTheControllerStays) {
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "released while sliding" : "kept");
        auto nav = std::make_shared<NavigationController>(make("root"));
        ViewController::setRootViewController(*window, nav);
        nav->setToolbarHidden(false, false);
        nav->setNavigationBarHidden(true, true);
        nav->setToolbarHidden(true, true);
        // Replacing the window's root and dropping the last reference frees the controller while
        // both slides are still pending.
        if (released) {
            std::weak_ptr<NavigationController> gone = nav;
            ViewController::setRootViewController(*window, make("other"));
            nav.reset();
            EXPECT_TRUE(gone.expired());
        }
        // In the released case the pending slides run out after the controller is gone; in the
        // kept case both bars end hidden.
        advance(0.5);
        if (!released) {
            EXPECT_TRUE(nav->navigationBar().isHidden());
            EXPECT_TRUE(nav->toolbar().isHidden());
        }
    }
}

TEST_F(NavigationControllerTest, RotationReachesTheTopControllerAndResizesIt) {
    auto root = make("root");
    auto nav = std::make_shared<NavigationController>(root);
    ViewController::setRootViewController(*window, nav);
    journal.take();
    ASSERT_TRUE(window->rotateTo(InterfaceOrientation::LandscapeLeft, false));
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"root rotate"}));
    // In landscape the window is 1024 wide, and the top screen's view is resized to match.
    EXPECT_EQ(root->viewIfLoaded()->frame().width(), 1024);
}

// A popped screen goes with its views once its slide is over.
TEST_F(NavigationControllerTest, PoppedScreensAreFreed) {
    auto nav = std::make_shared<NavigationController>(make("root"));
    ViewController::setRootViewController(*window, nav);
    std::weak_ptr<ViewController> screen;
    std::weak_ptr<View> view;
    {
        // detail lives only in this block, so after the pop nothing in the test holds it.
        auto detail = make("detail");
        nav->pushViewController(detail, true);
        advance(NavigationController::kTransitionDuration + 0.05);
        screen = detail;
        view = detail->view();
    }
    nav->popViewController(true);
    advance(NavigationController::kTransitionDuration + 0.05);
    // Both expire only if neither the controller nor its finished animations keep the screen or
    // its view.
    EXPECT_TRUE(screen.expired());
    EXPECT_TRUE(view.expired());
}

TEST_F(NavigationControllerTest, FullScreenNavigationKeepsOtherChildrenBelowTheStatusBar) {
    auto root = make("root");
    auto nav = std::make_shared<NavigationController>(root);
    nav->setWantsFullScreenLayout(true);
    nav->setNavigationBarHidden(true);
    ViewController::setRootViewController(*window, nav);
    EXPECT_EQ(nav->view()->frame(), window->bounds());
    // The root does not want full-screen layout, so it starts below the 20-point status bar: 1024
    // - 20 = 1004 high.
    EXPECT_EQ(root->view()->frame(), Rect(0, 20, 768, 1004));
    auto reader = make("reader");
    reader->setWantsFullScreenLayout(true);
    for (bool animated : {false, true}) {
        nav->pushViewController(reader, animated);
        advance(NavigationController::kTransitionDuration + 0.05);
        // A full-screen child takes the whole 768 by 1024 whether pushed with or without
        // animation, and the root returns to its place after each pop.
        EXPECT_EQ(reader->view()->frame(), Rect(0, 0, 768, 1024));
        nav->popViewController(animated);
        advance(NavigationController::kTransitionDuration + 0.05);
        EXPECT_EQ(root->view()->frame(), Rect(0, 20, 768, 1004));
    }
    // With its bar shown the bar itself keeps the child below the status bar's place.
    nav->setNavigationBarHidden(false);
    EXPECT_EQ(root->view()->frame().y(), NavigationBar::kHeight);
}
