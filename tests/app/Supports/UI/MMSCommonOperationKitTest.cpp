/*
 * Checks the shared operation kit singleton in three areas: opening websites through a recording
 * URL opener, copying text to the general pasteboard, and the alert that displayEmailComposerSheet
 * presents in this environment.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SupportViewsFixture.h"
#include "app/Supports/UI/MMSCommonOperationKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"

TEST_F(SupportViewsTest, OperationKitOpensSitesAndCopies) {
    auto opener = std::make_shared<ui::RecordingUrlOpener>();
    ui::UrlOpener::setShared(opener);
    auto kit = MMSCommonOperationKit::sharedCommonOperationKit();
    EXPECT_EQ(kit, MMSCommonOperationKit::sharedCommonOperationKit());
    kit->openWebsite("");
    kit->openWebsite("abc.cn");
    kit->openWebsite("https://a.cn/x");
    kit->openWebsite("ftp://files.example.com/");  // refused by the opener
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{"http://abc.cn", "https://a.cn/x"}));
    // Resetting the shared opener keeps the recorder from being used by later tests.
    ui::UrlOpener::setShared(nullptr);

    kit->copyToClipboardWithText("书名");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), std::optional<std::string>("书名"));

    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    ui::ViewController presenter;
    kit->displayEmailComposerSheet("正文", "主题", "a@b.cn", false, presenter);
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    auto alert = ui::AlertView::visibleAlerts()[0];
    EXPECT_EQ(alert->title(), "岚舟快报");
    EXPECT_EQ(alert->message(), "请先到设置里面,关联邮件帐号.");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "好");
    // Dismissing the alert leaves no visible alert behind for other tests.
    alert->dismissWithClickedButtonIndex(0, false);
}
