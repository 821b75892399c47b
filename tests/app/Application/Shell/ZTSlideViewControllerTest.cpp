/*
 * Drives the side-bar shell through ShellTest. Each test launches it, taps through the host, moves
 * the manual clock with advance, and checks frames, selection, titles and the journal the
 * recording children fill. Frames are checked both as model values, which change at once, and as
 * presentation values, which follow the animation.
 */
#include <gtest/gtest.h>

#include "platform/graphics/ImageLibrary.h"
#include "tests/app/Application/Shell/ShellFixture.h"

namespace shelltest {
namespace {

using Shell = ZTSlideViewController;

// A child counts as shown only if its view is loaded, visible and attached; viewIfLoaded lets an
// unloaded child read as not shown without loading it.
bool shows(const ui::ViewController& child) {
    return child.isViewLoaded() && !child.viewIfLoaded()->isHidden() &&
           child.viewIfLoaded()->superview() != nullptr;
}

// Walks every tag from the bookshelf tag to the settings tag, so the side-bar tags must be
// contiguous; the store tag lies in that range, since a later test expects it selected.
std::vector<int> selectedButtons(const Shell& shell) {
    std::vector<int> tags;
    for (int tag = Shell::kBookshelfButtonTag; tag <= Shell::kSettingsButtonTag; ++tag)
        if (shell.sideBarButton(tag)->isSelected()) tags.push_back(tag);
    return tags;
}

TEST_F(ShellTest, LaunchShowsTheShelfBesideTheOpenSideBar) {
    launch();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(shell->bShowSlideController());
    EXPECT_EQ(shell->selectedIndex(), 0);
    EXPECT_TRUE(shows(*children[0]));
    // Children that are not selected keep their views unloaded until first chosen.
    EXPECT_FALSE(children[1]->isViewLoaded());
    EXPECT_EQ(selectedButtons(*shell), std::vector<int>{Shell::kBookshelfButtonTag});
    EXPECT_EQ(shell->titleLabel()->text(), "本地书架");
    EXPECT_EQ(shell->slideView()->frame(), ui::Rect(0, 48, 106, 712));
    // The container starts at the side bar's right edge, x 106, which is the bar's width.
    EXPECT_EQ(shell->containerView()->frame(), ui::Rect(106, 48, 768, 956));
    EXPECT_EQ(children[0]->view()->frame(), ui::Rect(0, 0, 768, 956));
    const ui::Rect button = shell->slideButton()->frame();
    EXPECT_EQ(button.x(), 106);
    // The slide button is centred on the container's height: a button 100 high would sit at (956 -
    // 100) / 2 + 48 = 476.
    EXPECT_EQ(button.y(), (956 - button.height()) / 2 + 48);
    // Once from the selection while the shell loads, once from the shell's own appearance.
    EXPECT_EQ(journalOf("shelf.willAppear"),
              (std::vector<std::string>{"shelf.willAppear(NO)", "shelf.willAppear(NO)"}));
    screenshot("shell-portrait");
}

TEST_F(ShellTest, SideBarButtonsSwitchChildrenAndTitles) {
    launch();
    struct Case {
        int tag;
        int child;
        const char* title;
    } cases[] = {{Shell::kPersonalCenterButtonTag, 1, "用户中心"},
                 {Shell::kSettingsButtonTag, 2, "系统设置"},
                 {Shell::kBookshelfButtonTag, 0, "本地书架"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Clearing per case lets the size check below count only what this press sent, which must
        // be exactly one message.
        journal.clear();
        pressSideBar(c.tag);
        EXPECT_EQ(shell->selectedIndex(), c.child);
        EXPECT_EQ(shell->titleLabel()->text(), c.title);
        EXPECT_EQ(selectedButtons(*shell), std::vector<int>{c.tag});
        for (int i = 0; i < 3; ++i) EXPECT_EQ(shows(*children[i]), i == c.child) << i;
        EXPECT_EQ(children[c.child]->view()->frame(), ui::Rect(0, 0, 768, 956));
        EXPECT_EQ(journal.size(), 1u);
    }
    // The button of the child already shown sends it nothing again.
    journal.clear();
    // The last case left the shelf shown, so this press repeats the current selection.
    pressSideBar(Shell::kBookshelfButtonTag);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(shows(*children[0]));

    // A tag that matches no button leaves every button deselected.
    shell->setButtonSel(7);
    EXPECT_TRUE(selectedButtons(*shell).empty());
}

TEST_F(ShellTest, SlideButtonMovesBarAndContentInPointFourSeconds) {
    launch();
    const ui::Float buttonX = shell->slideButton()->frame().x();
    tapView(*shell->slideButton());
    EXPECT_FALSE(shell->bShowSlideController());
    // Model values at once; the drawn ones arrive after 0.4 s.
    EXPECT_EQ(shell->slideView()->frame(), ui::Rect(-106, 48, 106, 712));
    EXPECT_EQ(shell->containerView()->frame(), ui::Rect(0, 48, 768, 956));
    EXPECT_EQ(shell->slideButton()->frame().x(), buttonX - 106);
    EXPECT_EQ(shell->slideButton()->currentImage(),
              graphics::ImageLibrary::imageNamed("drag_right.png"));
    // The clock has not moved yet, so the drawn container is still on its way from x 106.
    EXPECT_GT(shell->containerView()->presentationFrame().x(), 0);
    advance(0.4);
    EXPECT_EQ(shell->containerView()->presentationFrame().x(), 0);

    tapView(*shell->slideButton());
    EXPECT_TRUE(shell->bShowSlideController());
    EXPECT_EQ(shell->slideView()->frame(), ui::Rect(0, 48, 106, 712));
    EXPECT_EQ(shell->containerView()->frame(), ui::Rect(106, 48, 768, 956));
    EXPECT_EQ(shell->slideButton()->frame().x(), buttonX);
    EXPECT_EQ(shell->slideButton()->currentImage(), graphics::ImageLibrary::imageNamed("drag.png"));
}

TEST_F(ShellTest, SideBarHidesItselfFiveSecondsAfterLoading) {
    struct Case {
        const char* name;
        std::vector<double> clicksAt;  // seconds after launch
        bool shownAfterSixSeconds;
    } cases[] = {
        {"untouched", {}, false},
        {"closed and reopened", {1, 2}, false},
        {"closed", {1}, false},
        {"reopened after the timer", {1, 5.5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case relaunches, so the shell, its timer and the start time are fresh.
        launch();
        const double start = host->now();
        for (double at : c.clicksAt) {
            // Click times are offsets from launch, turned into clock steps: for {1, 5.5} the clock
            // moves by 1, then by whatever is left to reach 5.5.
            advance(start + at - host->now());
            tapView(*shell->slideButton());
        }
        // Only the untouched bar is checked just before five seconds, to show the hiding does not
        // come early.
        advance(start + 4.9 - host->now());
        if (c.clicksAt.empty()) EXPECT_TRUE(shell->bShowSlideController());
        advance(start + 6 - host->now());
        // A bar closed and reopened before five seconds is still hidden at six, so taps do not
        // restart the timer; reopening after five seconds stays open.
        EXPECT_EQ(shell->bShowSlideController(), c.shownAfterSixSeconds);
        EXPECT_EQ(shell->containerView()->frame().x(), c.shownAfterSixSeconds ? 106 : 0);
        EXPECT_EQ(shell->slideButton()->frame().x(), c.shownAfterSixSeconds ? 106 : 0);
    }
}

TEST_F(ShellTest, RotationLaysOutContentAndTellsEveryChild) {
    launch();
    journal.clear();
    // The rotation is not animated, so the new layout holds as soon as rotate returns.
    host->rotate(ui::InterfaceOrientation::LandscapeLeft, false);
    EXPECT_EQ(shell->containerView()->frame(), ui::Rect(106, 48, 1024, 700));
    EXPECT_EQ(children[0]->view()->frame(), ui::Rect(0, 0, 1024, 700));
    const ui::Rect button = shell->slideButton()->frame();
    EXPECT_EQ(button.y(), (700 - button.height()) / 2 + 48);
    for (const char* child : {"shelf", "centre", "settings"}) {
        SCOPED_TRACE(child);
        // The ".will" prefix matches both willRotate and willAnimate, so two entries means one of
        // each, and every child gets them, loaded or not.
        EXPECT_EQ(journalOf(std::string(child) + ".will").size(), 2u);
        EXPECT_EQ(journalOf(std::string(child) + ".didRotate").size(), 1u);
    }
    screenshot("shell-landscape");

    // With the bar hidden the content stays at the left edge.
    advance(5);
    ASSERT_FALSE(shell->bShowSlideController());
    host->rotate(ui::InterfaceOrientation::Portrait, false);
    EXPECT_EQ(shell->containerView()->frame(), ui::Rect(0, 48, 768, 956));
    EXPECT_EQ(shell->slideButton()->frame().x(), 0);
    // Uses the button height measured in landscape, so this check expects rotation to leave that
    // height unchanged.
    EXPECT_EQ(shell->slideButton()->frame().y(), (956 - button.height()) / 2 + 48);
}

TEST_F(ShellTest, StoreButtonPresentsAFreshTabBarEachTime) {
    launch();
    std::shared_ptr<ZTTabBarController> previous;
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        pressSideBar(Shell::kStoreButtonTag);
        // Lets the presentation transition finish before presentedViewController is read.
        advance(1);
        auto store =
            std::dynamic_pointer_cast<ZTTabBarController>(navigation->presentedViewController());
        ASSERT_NE(store, nullptr);
        // A second press must build a new tab bar, not show the first one again.
        EXPECT_NE(store, previous);
        EXPECT_EQ(store->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
        EXPECT_EQ(store->slideController(), shell);
        ASSERT_EQ(store->viewControllers().size(), 4u);
        for (const auto& tab : store->viewControllers())
            EXPECT_NE(dynamic_cast<ui::NavigationController*>(tab.get()), nullptr);
        EXPECT_TRUE(dynamic_cast<ui::NavigationController&>(*store->viewControllers()[3])
                        .viewControllers()
                        .empty());
        // The store covers the shell; the shown child stays where it was.
        EXPECT_EQ(selectedButtons(*shell), std::vector<int>{Shell::kStoreButtonTag});
        EXPECT_EQ(shell->selectedIndex(), 0);
        EXPECT_TRUE(shows(*children[0]));
        previous = store;
        store->dismissViewController(false);
        // Letting the dismissal finish means the next press presents again instead of meeting a
        // store still on screen.
        advance(1);
    }
}

TEST_F(ShellTest, ReturningFromTheStoreInAnotherOrientationRotatesChildrenFirst) {
    launch(ui::InterfaceOrientation::LandscapeRight);
    pressSideBar(Shell::kStoreButtonTag);
    advance(1);
    auto store =
        std::dynamic_pointer_cast<ZTTabBarController>(navigation->presentedViewController());
    ASSERT_NE(store, nullptr);
    // The rotation happens while the store covers the shell, so the children only learn of it on
    // return.
    host->rotate(ui::InterfaceOrientation::Portrait, false);
    journal.clear();
    // Choosing the personal centre inside the store dismisses the store and selects the shell's
    // second child.
    tapView(*store->tabButton(ZTTabBarController::kPersonalCenterButtonTag));
    advance(1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(selectedButtons(*shell), std::vector<int>{Shell::kPersonalCenterButtonTag});
    EXPECT_EQ(shell->selectedIndex(), 1);
    EXPECT_TRUE(shows(*children[1]));
    const std::vector<std::string> expected = {
        "shelf.willAnimate(1,0.3)", "centre.willAnimate(1,0.3)", "settings.willAnimate(1,0.3)",
        "centre.willAppear(YES)"};
    auto tail = journal;
    // The personal centre first hears its selection, then the shell's (animated) appearance.
    ASSERT_GE(tail.size(), expected.size());
    // The centre's first entry is its unanimated selection, before the rotation messages and the
    // shell's animated appearance.
    EXPECT_EQ(tail.front(), "centre.willAppear(NO)");
    EXPECT_EQ(std::vector<std::string>(tail.end() - expected.size(), tail.end()), expected);
    // The container takes the portrait size after coming back from the store.
    EXPECT_EQ(shell->containerView()->frame().size, (ui::Size{768, 956}));
}

}  // namespace
}  // namespace shelltest
