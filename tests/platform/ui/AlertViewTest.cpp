/*
 * Exercises alert views and action sheets on the UiTest fixture's window, with its simulated clock
 * and touches. A recorder acting as both delegates turns each callback into a string, so a test
 * can compare the whole ordered list of events. Alerts are shown, the clock is advanced past their
 * fade, and then the class-wide visibleAlerts list and the superview link show whether dismissal
 * finished. Weak pointers held across a scope check that nothing keeps a dismissed alert or sheet
 * alive once it is off the screen.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

using namespace ui;

namespace {

// Serves as both delegates so a single list shows the alert and sheet callbacks in the order they
// arrived.
struct AlertRecorder : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> events;
    void alertViewClickedButtonAtIndex(AlertView& a, int i) override {
        // The tag is included to show that the delegate receives the same alert whose tag the test
        // set.
        events.push_back("clicked " + std::to_string(i) + " tag " + std::to_string(a.tag()));
    }
    void alertViewDidDismissWithButtonIndex(AlertView&, int i) override {
        events.push_back("dismissed " + std::to_string(i));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int i) override {
        events.push_back("sheet " + std::to_string(i));
    }
};

using AlertViewTest = UiTest;

}  // namespace

TEST_F(AlertViewTest, ButtonIndexReachesTheDelegate) {
    // The alert's delegate parameter takes a weak_ptr, as the next test passes one, so this
    // shared_ptr is what keeps the recorder alive.
    auto recorder = std::make_shared<AlertRecorder>();
    auto alert = std::make_shared<AlertView>("注销Evernote", "是否注销您的Evernote帐号?", recorder,
                                             "取消", std::vector<std::string>{"注销"});
    alert->setTag(100);
    // The cancel title takes index 0 and the other titles follow it, so the single other button is
    // index 1.
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "注销");
    alert->show();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    // Views inside a running animation take no touches unless the animation allows them, so the
    // showing animation is left to finish before the tap.
    advance(0.3);

    // A finger on the second button.
    window->layoutPass();
    // The window is laid out first, so the button's bounds converted into window coordinates land
    // where the tap must go.
    auto button = alert->buttonAtIndex(1);
    tap(button->convertRectTo(button->bounds(), window.get()).center());
    // The click is reported at once, while the dismissal waits for the fade.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"clicked 1 tag 100"}));
    // The extra 0.05 seconds is a margin beyond the fade, so the dismissal callback has certainly
    // run.
    advance(AlertView::kFadeDuration + 0.05);
    EXPECT_EQ(recorder->events.back(), "dismissed 1");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_EQ(alert->superview(), nullptr);
}

TEST_F(AlertViewTest, AlertWithoutDelegateStillClosesAndRenders) {
    auto page = std::make_shared<View>(window->bounds());
    page->setBackgroundColor(Color::white());
    window->addSubview(page);
    {
        // No delegate is given, and the local pointer dies with this block; the alert is later
        // reached through visibleAlerts, which therefore keeps it alive while it is shown.
        auto alert = std::make_shared<AlertView>("登录失败", "邮箱或密码错误，请重试",
                                                 std::weak_ptr<AlertViewDelegate>{}, "确定");
        alert->show();
    }
    advance(0.3);
    auto alert = AlertView::visibleAlerts().at(0);
    auto shot = renderWindow(*window, "alert");
    // White title and message on the dark box, dimmed page around it.
    const Rect box = alert->subviews().front()->frame();
    EXPECT_GT(lightPixels(*shot, {box.x() + 12, box.y() + 12, box.width() - 24, 30}), 40);
    // This point lies on the white page, so a red value below 0.9 means the page is dimmed.
    EXPECT_LT(shot->colorAt(20, 500).r, 0.9);
    // The action is sent directly, skipping hit testing; the alert must close even with no
    // delegate to tell.
    alert->buttonAtIndex(0)->sendActionsForControlEvents(TouchUpInside);
    advance(0.3);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, ActionSheetFromARectangleHidesCancelAndOrdersItsButtons) {
    auto recorder = std::make_shared<AlertRecorder>();
    auto sheet = std::make_shared<ActionSheet>(
        "", recorder, "取消", "", std::vector<std::string>{"从本地图库载入", "使用照相机拍摄"});
    // A sheet puts its other buttons first (0 and 1) and the cancel button after them (2).
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    sheet->showFromRect({100, 100, 80, 80}, *window, false);
    // When the sheet is shown from a rectangle, no cancel button is created, although its index is
    // still reported.
    EXPECT_EQ(sheet->buttonAtIndex(2), nullptr);
    sheet->buttonAtIndex(1)->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"sheet 1"}));

    recorder->events.clear();
    auto again = std::make_shared<ActionSheet>("", recorder, "取消", "",
                                               std::vector<std::string>{"从本地图库载入"});
    again->showFromRect({100, 100, 80, 80}, *window, false);
    // With one other button, the cancel index is 1, so tapping outside the box reports the cancel
    // index as "sheet 1".
    tap({700, 900});  // outside the box
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"sheet 1"}));
}

// Once off the screen nothing keeps an alert or a sheet: not its fade, not
// the callback that took it away.
TEST_F(AlertViewTest, DismissedAlertsAndSheetsAreFreed) {
    // Only weak pointers outlive the block, so anything that keeps the objects alive must be the
    // framework itself.
    std::weak_ptr<AlertView> alert;
    std::weak_ptr<ActionSheet> sheet;
    {
        auto a = std::make_shared<AlertView>("提示", "已添加到书架",
                                             std::weak_ptr<AlertViewDelegate>{}, "确定");
        a->show();
        alert = a;
        auto s = std::make_shared<ActionSheet>("", std::weak_ptr<ActionSheetDelegate>{}, "取消",
                                               "", std::vector<std::string>{"删除"});
        s->showFromRect({100, 100, 80, 80}, *window, true);
        sheet = s;
    }
    advance(0.5);
    // The locals are gone, but the shown alert is still held by the framework.
    ASSERT_FALSE(alert.expired());
    alert.lock()->dismissWithClickedButtonIndex(0, true);
    sheet.lock()->dismissWithClickedButtonIndex(0, true);
    // After the fade, both objects must be freed.
    advance(0.5);
    EXPECT_TRUE(alert.expired());
    EXPECT_TRUE(sheet.expired());
}
