/*
 * Tests the scrollsToTop helpers for web views, then the status bar tap that scrolls a list to its
 * top. The helpers read and write the flag on the web view's first subview, and only when that
 * subview is a scroll view. The StatusBarTapTest fixture builds a window holding a scrolled list
 * and a web view. It drives synthetic one-finger touches with the manual clock and then reads the
 * list's offset.
 */
#include <gtest/gtest.h>

#include "app/Supports/UI/UIWebViewScrollsToTop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/app/Supports/UI/SupportViewsFixture.h"

namespace {

using namespace UIWebViewScrollsToTop;

TEST(UIWebViewScrollsToTopTest, FlagBelongsToThePageScrollView) {
    ui::WebView web(ui::Rect(0, 0, 300, 200));
    // The page scroll view is the web view's first subview, which is the only one the helpers look
    // at.
    auto* page = dynamic_cast<ui::ScrollView*>(web.subviews().front().get());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(scrollsToTop(web));

    setScrollsToTop(web, false);
    EXPECT_FALSE(page->scrollsToTop());
    EXPECT_FALSE(scrollsToTop(web));
    setScrollsToTop(web, true);
    EXPECT_TRUE(page->scrollsToTop());
    EXPECT_TRUE(scrollsToTop(web));

    // A first subview that does not scroll has no flag to set.
    auto plain = std::make_shared<ui::View>();
    // Inserting the plain view at index 0 makes it first, so the page stops receiving the flag and
    // reading gives false.
    web.insertSubview(plain, 0);
    setScrollsToTop(web, false);
    EXPECT_FALSE(scrollsToTop(web));
    EXPECT_TRUE(page->scrollsToTop());

    plain->removeFromSuperview();
    // Once no subviews are left, setting does nothing and reading still gives false.
    web.subviews().front()->removeFromSuperview();
    ASSERT_TRUE(web.subviews().empty());
    setScrollsToTop(web, true);
    EXPECT_FALSE(scrollsToTop(web));
}

class StatusBarTapTest : public SupportViewsTest {
  protected:
    void SetUp() override {
        SupportViewsTest::SetUp();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        // The list has 4000 points of content scrolled to 900, so a scroll to the top shows as
        // offset 0.
        list = std::make_shared<ui::ScrollView>(ui::Rect(0, 64, 768, 800));
        list->setContentSize({768, 4000});
        list->setContentOffset({0, 900});
        window->addSubview(list);
        // The web view starts at y 864 (64 + 800), just below the list, so it is a second
        // on-screen candidate for the flag.
        web = std::make_shared<ui::WebView>(ui::Rect(0, 864, 768, 160));
        window->addSubview(web);
    }
    void TearDown() override {
        window.reset();
        SupportViewsTest::TearDown();
    }
    // One finger down at `down`, moved to and lifted at `up`.
    void touch(ui::Point down, ui::Point up) {
        // Time passes between the touch phases, and a full second passes after lifting, so any
        // scroll animation has finished before the offset is read.
        window->sendTouches(ui::TouchPhase::Began, {{1, down}}, clock->now());
        advance(0.05);
        window->sendTouches(ui::TouchPhase::Moved, {{1, up}}, clock->now());
        advance(0.05);
        window->sendTouches(ui::TouchPhase::Ended, {{1, up}}, clock->now());
        advance(1);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> list;
    std::shared_ptr<ui::WebView> web;
};

TEST_F(StatusBarTapTest, OnlyTheSingleScrollsToTopViewScrollsUp) {
    struct Case {
        const char* name;
        bool webScrollsToTop;
        bool webHidden;
        bool statusBarHidden;
        ui::Point down;
        ui::Point up;
        bool listAtTop;
    };
    const ui::Point inBar{384, 10};
    const Case cases[] = {
        {"tap on the bar", false, false, false, inBar, inBar, true},
        {"two candidates", true, false, false, inBar, inBar, false},
        {"other candidate hidden", true, true, false, inBar, inBar, true},
        {"tap below the bar", false, false, false, {384, 40}, {384, 40}, false},
        {"finger leaves the bar", false, false, false, inBar, {384, 40}, false},
        {"bar hidden", false, false, true, inBar, inBar, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset is reset for each case, so one case's scroll cannot carry into the next.
        list->setContentOffset({0, 900});
        setScrollsToTop(*web, c.webScrollsToTop);
        web->setHidden(c.webHidden);
        ui::Screen::main().setStatusBarHidden(c.statusBarHidden);

        touch(c.down, c.up);

        // The list reaches the top only in one situation: it is the only visible view with the
        // flag set, and the touch starts and ends inside a status bar that is shown.
        EXPECT_EQ(list->contentOffset().y, c.listAtTop ? 0 : 900);
    }
}

// A tap on the bar made while another finger is already down is not taken as a status bar tap, so
// the list stays at 900.
TEST_F(StatusBarTapTest, SecondFingerCancelsTheTap) {
    setScrollsToTop(*web, false);
    window->sendTouches(ui::TouchPhase::Began, {{1, {300, 300}}}, clock->now());
    window->sendTouches(ui::TouchPhase::Began, {{2, {384, 10}}}, clock->now());
    window->sendTouches(ui::TouchPhase::Ended, {{1, {300, 300}}}, clock->now());
    window->sendTouches(ui::TouchPhase::Ended, {{2, {384, 10}}}, clock->now());
    advance(1);
    EXPECT_EQ(list->contentOffset().y, 900);
}

}  // namespace
