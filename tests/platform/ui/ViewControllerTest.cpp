/*
 * Tests how view controllers get their views: from a builder registered under the controller's
 * interface name, or else as a plain view. It covers unloading on a memory warning when off
 * screen, and the appearance calls sent during form-sheet and full-screen presentation, popovers
 * and tab switching. The journal collects entries such as "about load" in order, and take() hands
 * back those gathered since the previous take, so each expectation sees only the steps of the
 * action just before it.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InterfaceBuilderRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

using namespace ui;

namespace {

// Gives the builder a field to fill, so a test can see the interface wired into its owner.
class OutletController : public RecordingController {
  public:
    using RecordingController::RecordingController;
    std::shared_ptr<Label> titleLabel;
};

class ViewControllerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The builder makes a 300 × 200 view holding one label. It hands the label to its owner
        // only when the owner is an OutletController; other owners get the view alone.
        InterfaceBuilderRegistry::shared().registerBuilder(
            "OutletController", [](Responder* owner) {
                auto view = std::make_shared<View>(Rect(0, 0, 300, 200));
                auto label = std::make_shared<Label>(Rect(10, 10, 200, 30));
                label->setText("关于");
                view->addSubview(label);
                if (auto* c = dynamic_cast<OutletController*>(owner)) c->titleLabel = label;
                return view;
            });
    }
    void TearDown() override {
        // The registry is shared, so the builder is removed to keep it out of other tests.
        InterfaceBuilderRegistry::shared().removeBuilder("OutletController");
        UiTest::TearDown();
    }
    Journal journal;
};

// allow is the answer given when the popover asks whether to close; dismissed counts the close
// notices.
struct PopoverEvents : PopoverControllerDelegate {
    int dismissed = 0;
    bool allow = true;
    bool popoverControllerShouldDismissPopover(PopoverController&) override { return allow; }
    void popoverControllerDidDismissPopover(PopoverController&) override { ++dismissed; }
};

}  // namespace

TEST_F(ViewControllerTest, ViewComesFromTheInterfaceFileAndIsUnloadedOffScreen) {
    // The third argument names the builder that will make the view.
    auto c = std::make_shared<OutletController>("about", journal, "OutletController");
    EXPECT_FALSE(c->isViewLoaded());
    // The first call to view() loads it through the builder, which also fills titleLabel.
    auto view = c->view();
    ASSERT_NE(c->titleLabel, nullptr);
    EXPECT_EQ(c->titleLabel->superview(), view.get());
    EXPECT_EQ(view->frame(), Rect(0, 0, 300, 200));
    EXPECT_EQ(view->nextResponder(), c.get());

    // A controller without a builder of its name gets a plain view.
    auto plain = std::make_shared<RecordingController>("plain", journal, "NoSuchInterface");
    // With no builder of that name, the view takes the main screen's application frame.
    EXPECT_EQ(plain->view()->frame(), Screen::main().applicationFrame());

    ViewController::setRootViewController(*window, c);
    // Only the controller in the window keeps its view; the journal below shows an unload for the
    // plain one alone.
    c->didReceiveMemoryWarning();
    EXPECT_TRUE(c->isViewLoaded());  // on screen: kept
    plain->didReceiveMemoryWarning();
    EXPECT_FALSE(plain->isViewLoaded());
    // Loads are logged at the first view() call, appearance only once the controller becomes the
    // window's root.
    EXPECT_EQ(journal.take(),
              (std::vector<std::string>{"about load", "plain load", "about willAppear",
                                        "about didAppear", "plain unload"}));
}

TEST_F(ViewControllerTest, FormSheetPresentsAndDismissesOverItsPresenter) {
    auto root = std::make_shared<RecordingController>("root", journal);
    ViewController::setRootViewController(*window, root);
    auto inner = std::make_shared<RecordingController>("login", journal);
    auto nav = std::make_shared<NavigationController>(inner);
    nav->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    // Drops earlier entries so the next expectation begins with this presentation.
    journal.take();

    bool presented = false;
    root->presentViewController(nav, true, [&] { presented = true; });
    // willAppear comes at once; didAppear and the completion wait for the animation, which lasts
    // kModalDuration.
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"login load", "login willAppear"}));
    advance(ViewController::kModalDuration + 0.05);
    EXPECT_TRUE(presented);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"login didAppear"}));
    EXPECT_EQ(root->presentedViewController(), nav);
    EXPECT_EQ(nav->presentingViewController(), root.get());
    // A sheet of its size in the middle of the screen; the presenter stays shown.
    ASSERT_NE(nav->formSheetView(), nullptr);
    // (768 − 540) / 2 = 114 and (1024 − 620) / 2 = 202, so the 540 × 620 sheet is centred on the
    // portrait screen.
    EXPECT_EQ(nav->formSheetView()->frame(), Rect(114, 202, 540, 620));
    EXPECT_FALSE(root->viewIfLoaded()->isHidden());
    // The sheet's size may be changed; the presented view follows.
    nav->formSheetView()->setBounds({0, 0, 500, 348});
    EXPECT_EQ(nav->viewIfLoaded()->frame().size, (Size{500, 348}));

    // The child inside the navigation controller dismisses the whole sheet.
    bool dismissed = false;
    // Dismissing from the child closes the presented navigation controller. Root never
    // disappeared, so only login entries are logged.
    inner->dismissViewController(true, [&] { dismissed = true; });
    advance(ViewController::kModalDuration + 0.05);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(journal.take(),
              (std::vector<std::string>{"login willDisappear", "login didDisappear"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // After dismissal neither the host view nor the presented view is left in the window.
    EXPECT_EQ(nav->presentationHostView(), nullptr);
    EXPECT_EQ(nav->viewIfLoaded()->window(), nullptr);
}

TEST_F(ViewControllerTest, FullScreenFlipHidesThePresenterUntilDismissed) {
    auto root = std::make_shared<RecordingController>("root", journal);
    ViewController::setRootViewController(*window, root);
    auto store = std::make_shared<RecordingController>("store", journal);
    store->setModalTransitionStyle(ModalTransitionStyle::FlipHorizontal);
    journal.take();
    root->presentViewController(store, true);
    // Finishes the animations at once instead of advancing the clock.
    Animator::finishAll();
    // The calls to the presenter and the presented controller interleave, and root's view ends up
    // hidden while covered.
    EXPECT_EQ(journal.take(),
              (std::vector<std::string>{"store load", "root willDisappear", "store willAppear",
                                        "root didDisappear", "store didAppear"}));
    EXPECT_TRUE(root->viewIfLoaded()->isHidden());
    EXPECT_EQ(store->viewIfLoaded()->transform(), AffineTransform::identity());
    // A second presentation from the same presenter goes on top of the first.
    auto more = std::make_shared<RecordingController>("more", journal);
    // root already presents store, so the new controller is presented from store.
    root->presentViewController(more, false);
    EXPECT_EQ(store->presentedViewController(), more);
    journal.take();

    // Dismissing from root removes the whole chain, but only the visible top controller and root
    // are told.
    root->dismissViewController(false);
    // The store, covered by the second presentation, is not told again.
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"more willDisappear", "more didDisappear",
                                                        "root willAppear", "root didAppear"}));
    EXPECT_FALSE(root->viewIfLoaded()->isHidden());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(store->presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, PopoverShowsBelowItsRectangleAndClosesOnATapOutside) {
    auto root = std::make_shared<RecordingController>("root", journal);
    ViewController::setRootViewController(*window, root);
    auto picker = std::make_shared<RecordingController>("picker", journal);
    auto popover = std::make_shared<PopoverController>(picker);
    popover->setPopoverContentSize({200, 150});
    auto events = std::make_shared<PopoverEvents>();
    popover->setDelegate(events);
    journal.take();

    // The rect is in the root view's coordinates; with PopoverArrowUp the box sits below it.
    popover->presentPopoverFromRect({300, 100, 80, 40}, *root->view(), PopoverArrowUp, false);
    EXPECT_TRUE(popover->isPopoverVisible());
    // boxFrame is in window coordinates, so the anchor is converted before checking that the box
    // is centred under it.
    const Rect anchor = root->view()->convertRectTo({300, 100, 80, 40}, window.get());
    const Rect box = popover->boxFrame();
    EXPECT_DOUBLE_EQ(box.midX(), anchor.midX());
    EXPECT_GT(box.minY(), anchor.maxY());
    EXPECT_EQ(journal.take(),
              (std::vector<std::string>{"picker load", "picker willAppear", "picker didAppear"}));

    // A tap inside the box keeps it; one outside closes it when the delegate agrees.
    tap(box.center());
    EXPECT_TRUE(popover->isPopoverVisible());
    // With the delegate refusing, a tap outside leaves the popover up.
    events->allow = false;
    tap({20, 900});
    EXPECT_TRUE(popover->isPopoverVisible());
    events->allow = true;
    tap({20, 900});
    // Lets the close finish before checking that the delegate was told once and the picker's view
    // left the window.
    advance(0.3);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(events->dismissed, 1);
    EXPECT_EQ(picker->viewIfLoaded()->window(), nullptr);

    // Closing it in code tells the delegate nothing.
    popover->presentPopoverFromRect({300, 100, 80, 40}, *root->view(), PopoverArrowUp, false);
    popover->dismissPopover(false);
    EXPECT_EQ(events->dismissed, 1);
}

TEST_F(ViewControllerTest, TabBarControllerSwitchesTheShownController) {
    auto tabs = std::make_shared<TabBarController>();
    auto a = std::make_shared<RecordingController>("a", journal);
    auto b = std::make_shared<RecordingController>("b", journal);
    // Only the first controller loads when the tab bar becomes root; b loads when it is first
    // selected.
    tabs->setViewControllers({a, b});
    ViewController::setRootViewController(*window, tabs);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"a load", "a willAppear", "a didAppear"}));
    // Switching loads b, then interleaves a's disappearance with b's appearance, as a presentation
    // does.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"b load", "a willDisappear", "b willAppear",
                                                        "a didDisappear", "b didAppear"}));
    EXPECT_EQ(tabs->selectedViewController(), b);
    EXPECT_EQ(b->tabBarController(), tabs.get());
    // a keeps its loaded view, but the view is taken out of the hierarchy.
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
    // An index past the number of controllers is ignored, and the selection stays at 1.
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1);
}
