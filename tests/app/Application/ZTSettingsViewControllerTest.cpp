// The settings page: its signed-in and signed-out looks, sign-out, the
// screens it opens as form sheets, and the about page.

#include <gtest/gtest.h>

#include "app/Application/ZTAboutViewController.h"
#include "app/Application/ZTSettingsViewController.h"
#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/Controllers/Book/Login/ZTRegistreZentavoController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/Store/ZTFeedbackViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/VersionCheck.h"
#include "tests/app/Application/ApplicationFixture.h"

namespace {

struct Counter {
    int count = 0;
    void onNotification(const foundation::Notification&) { ++count; }
};

class SettingsTest : public appfixture::ApplicationTest {
  protected:
    // The observer is added before the page exists, so any change notification posted while open()
    // runs is counted as well.
    SettingsTest() {
        foundation::NotificationCenter::defaultCenter().addObserver(
            changes, kChangeUserNotification, nullptr, &Counter::onNotification);
    }
    // The default centre is shared by every test, so the observer is removed here and a later post
    // never reaches the counter of a finished test.
    ~SettingsTest() override {
        foundation::NotificationCenter::defaultCenter().removeObserver(changes.get());
    }

    // Builds a fresh page, makes it the root of a shown window, then calls viewWillAppear by hand,
    // so whatever the page does on appearing has run before the first check.
    void open() {
        page = std::make_shared<ZTSettingsViewController>();
        auto shown = std::make_shared<ui::Window>();
        ui::ViewController::setRootViewController(*shown, page);
        show(shown);
        page->viewWillAppear(false);
    }
    // Signs in through the shared account manager alone, never through the page, so the page can
    // learn of it only from a change notification or a later appearance; the user id is a fixed
    // "42" and only the name is ever checked.
    static void signIn(const std::string& name) {
        auto user = std::make_shared<ZTUser>();
        user->setUserId("42");
        user->setUsername(name);
        ZTAccountManager::sharedManager().setZentavoSnsAccount(user);
    }
    // The normal-state title tells which role the second button has at the moment; an unset title
    // reads as an empty string instead of failing.
    std::string signupTitle() const {
        return page->signupButton()->titleForState(ui::ControlStateNormal).value_or("");
    }
    // The screen inside the form sheet that is up now, or null.
    template <class T>
    std::shared_ptr<T> presented() const {
        // Only a navigation controller shown as a form sheet counts; any other presented
        // controller, another presentation style or an empty stack gives null, so one assertion
        // checks both the screen's type and how it was shown.
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(page->presentedViewController());
        if (!nav || nav->modalPresentationStyle() != ui::ModalPresentationStyle::FormSheet)
            return nullptr;
        return nav->viewControllers().empty()
                   ? nullptr
                   : std::dynamic_pointer_cast<T>(nav->viewControllers().front());
    }
    // Dismisses without animation and then runs the fixture forward 0.5 s, so the sheet is gone
    // before the next tap presents another one.
    void dismiss() {
        page->dismissViewController(false);
        advance(0.5);
    }

    // Held by shared pointer because the same pointer is handed to the notification centre at
    // registration and used again to remove it.
    std::shared_ptr<Counter> changes = std::make_shared<Counter>();
    std::shared_ptr<ZTSettingsViewController> page;
};

TEST_F(SettingsTest, SigningOutShowsTheSignedOutLookAndAnnouncesItOnce) {
    signIn("读者甲");
    open();
    EXPECT_EQ(page->tipLabel()->text(), "读者甲");
    EXPECT_TRUE(page->loginButton()->isHidden());
    EXPECT_EQ(signupTitle(), "退出登录");
    screenshot("settings-signed-in");

    // In the signed-in look the second button signs out; in the signed-out look the same button
    // opens registration instead (see the form-sheet test).
    tapView(*page->signupButton());

    EXPECT_EQ(ZTAccountManager::sharedManager().getZentavoSnsAccount(), nullptr);
    EXPECT_EQ(page->tipLabel()->text(), "登录岚舟，畅想阅读");
    EXPECT_FALSE(page->loginButton()->isHidden());
    EXPECT_EQ(signupTitle(), "注册");
    EXPECT_EQ(page->signupButton()->titleForState(ui::ControlStateHighlighted).value_or(""), "注册");
    // A count of exactly one means the tap announced the change once, and the check after it shows
    // no confirmation screen was put up on the way.
    EXPECT_EQ(changes->count, 1);
    EXPECT_EQ(page->presentedViewController(), nullptr);
    screenshot("settings-signed-out");
}

// The first post comes with nobody signed in and must leave the signed-out look as it was; the
// second, after a sign-in made behind the page's back, must switch it to the signed-in look
// without reopening the page.
TEST_F(SettingsTest, ChangeNotificationsShowAnAccountButNeverResetTheLook) {
    open();
    const std::string initialTip = page->tipLabel()->text();
    foundation::NotificationCenter::defaultCenter().post(kChangeUserNotification);
    EXPECT_EQ(page->tipLabel()->text(), initialTip);
    EXPECT_FALSE(page->loginButton()->isHidden());

    signIn("读者乙");  // signed in elsewhere (the book page)
    foundation::NotificationCenter::defaultCenter().post(kChangeUserNotification);
    EXPECT_EQ(page->tipLabel()->text(), "读者乙");
    EXPECT_TRUE(page->loginButton()->isHidden());
    EXPECT_EQ(signupTitle(), "退出登录");
}

TEST_F(SettingsTest, SignInAndRegistrationOpenAsFormSheetsAndReportBack) {
    open();
    // The login screen must come up as a form sheet whose delegate is this page; that delegate
    // link is how didLogin and didRegister get back to it.
    tapView(*page->loginButton());
    auto login = presented<ZTLoginTableViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->loginDelegate(), page);
    screenshot("settings-sign-in-sheet");
    dismiss();

    tapView(*page->signupButton());  // signed out: registration
    auto registration = presented<ZTRegistreZentavoController>();
    ASSERT_TRUE(registration);
    EXPECT_EQ(registration->loginDelegate(), page);
    dismiss();

    // The delegate callbacks are called directly here: each posts one change notification, so the
    // count goes 0, then 1, then 2, and didRegister also brings the tip up to the new name.
    signIn("新读者");
    page->didRegister(ZTAccountManager::sharedManager().getZentavoSnsAccount());
    EXPECT_EQ(changes->count, 1);
    EXPECT_EQ(page->tipLabel()->text(), "新读者");
    page->didLogin(ZTAccountManager::sharedManager().getZentavoSnsAccount());
    EXPECT_EQ(changes->count, 2);
}

TEST_F(SettingsTest, FeedbackAndAboutOpenAsFormSheets) {
    open();
    page->didFeedbackClicked();
    // The handlers may finish presenting later, so the fixture runs forward before the form sheet
    // is looked for.
    advance(0.5);
    EXPECT_TRUE(presented<ZTFeedbackViewController>());
    dismiss();
    page->didAboutClicked();
    advance(0.5);
    EXPECT_TRUE(presented<ZTAboutViewController>());
    screenshot("settings-about");
    dismiss();
    // The social-settings handler must present nothing: the earlier sheets were dismissed, so any
    // controller found here would have come from this call.
    page->didSocialSettingClicked();
    EXPECT_EQ(page->presentedViewController(), nullptr);
}

// In each orientation the background scroller fills the view exactly, and its content is as wide
// as the bounds and one point taller; for bounds of 768 by 1024 the content is 768 by 1025, so it
// can always scroll up and down but never sideways.
TEST_F(SettingsTest, TheBackgroundAlwaysScrollsALittleInBothOrientations) {
    open();
    for (auto orientation :
         {ui::InterfaceOrientation::LandscapeLeft, ui::InterfaceOrientation::Portrait}) {
        host->rotate(orientation, false);
        advance(0.5);
        const ui::Rect bounds = page->view()->bounds();
        EXPECT_EQ(page->bgScrollView()->frame(), bounds);
        EXPECT_EQ(page->bgScrollView()->contentSize().height, bounds.height() + 1);
        EXPECT_EQ(page->bgScrollView()->contentSize().width, bounds.width());
    }
}

TEST_F(SettingsTest, TheReviewPageIsAddressedByTheAppStoreId) {
    // The id is appended unchanged at the very end, so "123456" ends the address as "&id=123456".
    EXPECT_EQ(ZTSettingsViewController::ratingURL("123456"),
              "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
              "viewContentsUserReviews?type=Purple+Software&id=123456");
}

// The rating row asks for the store's review page; the desktop opens no
// "itms-apps" address, and the reader is told so instead of nothing.
TEST_F(SettingsTest, TheRatingRowSaysSoWhenTheReviewPageCannotOpen) {
    // A recording opener replaces the shared one, so any address the row tries to open is captured
    // instead of launched; it is set back to null before the checks run.
    auto opener = std::make_shared<ui::RecordingUrlOpener>();
    ui::UrlOpener::setShared(opener);
    open();
    // The row is found by its caption text and tapped there, the way a reader would reach it.
    auto caption = appfixture::findView<ui::Label>(
        page->view(), [](const ui::Label& l) { return l.text() == "给岚舟读书评分"; });
    ASSERT_TRUE(caption);
    tapView(*caption);
    advance(0.5);
    ui::UrlOpener::setShared(nullptr);
    // Nothing reaches the opener; in its place exactly one alert appears, with the page's own
    // failure title and message and a single confirm button.
    EXPECT_TRUE(opener->opened().empty());
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), ZTSettingsViewController::kRatingFailedTitle);
    EXPECT_EQ(alerts[0]->message(), ZTSettingsViewController::kRatingFailedMessage);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
}

class AboutTest : public appfixture::ApplicationTest {
  protected:
    // VersionCheck is one shared object, so resetting it when each test ends keeps a source or a
    // known version out of the next test.
    ~AboutTest() override { ui::VersionCheck::shared().reset(); }
};

// "检查更新" answers each press with one alert: "no update" only when the
// store answered, the component's failure when it could not be asked (no
// version source, as out of the box).
TEST_F(AboutTest, ShowsTheBundleVersionAndAnswersEachCheckOnce) {
    // A bundle of version 1.2 (no images: the page must still load).
    foundation::Sandbox::setBundleResources(sandbox.bundle());
    // The about page takes its version label from this CFBundleVersion of 1.2, which gives the
    // "岚舟读书 v1.2" label checked below.
    ASSERT_TRUE(foundation::propertylist::writeFile(
        sandbox.bundle() + "/Info.plist", foundation::Dictionary{{"CFBundleVersion", "1.2"}},
        foundation::PropertyListFormat::Xml));
    // One version source per case, with the alert title and message it must cause; a null source
    // stands for having no source at all.
    struct Case {
        const char* name;
        std::shared_ptr<ui::VersionSource> source;
        std::string title, message;
    };
    // With no source the alert is VersionCheck's own failure text; with a source that reports 1.2,
    // the same version as the app, it is the no-update text.
    const Case cases[] = {
        {"no source", nullptr, ui::VersionCheck::kFailedTitle, ui::VersionCheck::kFailedMessage},
        {"same version", std::make_shared<ui::FixedVersionSource>(ui::VersionInfo{"1.2", ""}),
         "没有更新", "您的已经是最新版本，无需更新"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& check = ui::VersionCheck::shared();
        // Reset comes before the version and source are set, so nothing learned in the previous
        // case's two presses carries into this one.
        check.reset();
        check.setApplicationVersion("1.2");
        check.setSource(c.source);

        auto about = std::make_shared<ZTAboutViewController>();
        auto shown = std::make_shared<ui::Window>();
        // The page sits inside a navigation controller because its done button is read from the
        // navigation item.
        ui::ViewController::setRootViewController(
            *shown, std::make_shared<ui::NavigationController>(about));
        show(shown);
        EXPECT_EQ(about->lblVersion()->text(), "岚舟读书 v1.2");
        EXPECT_EQ(about->title(), "关于岚舟读书");
        ASSERT_TRUE(about->navigationItem().rightBarButtonItem());
        EXPECT_EQ(about->navigationItem().rightBarButtonItem()->title(), "完成");

        auto button = appfixture::findView<ui::Button>(
            about->view(), [](const ui::Button& b) { return b.currentTitle() == "检查更新"; });
        ASSERT_TRUE(button);
        // The second press finds the version of the first known.
        for (int press = 0; press < 2; ++press) {
            SCOPED_TRACE(press);
            tapView(*button);
            advance(0.5);
            auto alerts = ui::AlertView::visibleAlerts();
            // Exactly one alert per press; it is dismissed and the fixture run forward before the
            // next press, so the second press's alert is counted on its own.
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->title(), c.title);
            EXPECT_EQ(alerts[0]->message(), c.message);
            EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "确定");
            alerts[0]->dismissWithClickedButtonIndex(0, false);
            advance(0.5);
        }
    }
}

}  // namespace
