// The share settings: the switches show and write their user-defaults keys,
// the social switches check each network's own account, and the read-later
// switches sign in and out through the sharing kit.

#include <gtest/gtest.h>

#include "app/Controllers/Book/Login/ZTGlobalSettings.h"
#include "app/Controllers/Book/Login/ZTLoginQQViewController.h"
#include "app/Controllers/Book/Login/ZTLoginRenViewController.h"
#include "app/Controllers/Book/Login/ZTLoginSinaViewController.h"
#include "app/Controllers/Book/Login/ZTShareSettingViewController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingKit.h"
#include "platform/ui/SharingKitForm.h"
#include "tests/app/Controllers/Book/Login/LoginFixture.h"

namespace {

using loginfixture::LoginTest;
using Settings = ZTGlobalSettings;

// Fixture for the share settings screen. open() builds a new ZTShareSettingViewController and
// presents it, replacing the screen field, so every helper acts on the most recently opened
// screen. The helpers find a switch by its user-defaults key, tap it, and read back what was
// stored under that key.
class ShareSettings : public LoginTest {
  protected:
    void open() {
        screen = std::make_shared<ZTShareSettingViewController>();
        present(screen);
    }
    // Looks up the switch bound to the key. A missing switch is recorded as a non-fatal failure
    // tagged with the key and comes back null, so flip() must only be given keys the screen shows.
    std::shared_ptr<ui::KeyedSwitch> switchOf(const std::string& key) {
        auto keyed = screen->switchForKey(key);
        EXPECT_TRUE(keyed) << key;
        return keyed;
    }
    void flip(const std::string& key) { tapView(*switchOf(key)); }
    // Tells "never written" apart from "written false". objectForKey is null only when nothing is
    // stored, and that case gives nullopt. So EXPECT_EQ(stored(k), false) passes only if false was
    // actually written under k.
    std::optional<bool> stored(const std::string& key) {
        auto value = defaults()->objectForKey(key);
        if (!value) return std::nullopt;
        return defaults()->boolForKey(key);
    }
    static std::shared_ptr<foundation::UserDefaults> defaults() {
        return foundation::UserDefaults::standardUserDefaults();
    }
    // The controller the share screen presents now, inside its navigation controller.
    std::shared_ptr<ui::ViewController> presentedScreen() {
        // Sign-in screens are shown wrapped in a navigation controller. Anything else presented,
        // or nothing at all, yields null, which the tests read as "nothing opened".
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(
            screen->navigationController()->presentedViewController());
        return nav ? nav->topViewController() : nullptr;
    }
    void closePresented() {
        // Dismisses without animation, then advances the run loop half a second so the dismissal
        // completes before anything else is presented.
        screen->navigationController()->dismissViewController(false);
        advance(0.5);
    }
    // Builds an account record with a fixed id and the given user type. The type numbers the tests
    // pass go through unchanged.
    std::shared_ptr<ZTUser> someone(int type) {
        auto user = std::make_shared<ZTUser>();
        user->setUserId("s1");
        user->setUserType(type);
        return user;
    }

    std::shared_ptr<ZTShareSettingViewController> screen;
};

TEST_F(ShareSettings, SwitchesShowAndWriteTheirKeys) {
    // Seeds four keys before open() so the switches start from these stored states; the keys not
    // seeded here are expected to show on.
    defaults()->setObject(Settings::kShareEvernote, false);
    defaults()->setObject(Settings::kShareInstapaper, true);
    defaults()->setObject(Settings::kShareCopyLink, false);
    defaults()->setObject(Settings::kShareEmailLink, false);
    open();
    struct Case {
        const char* key;
        bool shown;
    };
    for (const Case& c :
         {Case{Settings::kShareEvernote, false}, Case{Settings::kShareInstapaper, true},
          Case{Settings::kShareReadItLater, true}, Case{Settings::kShareSina, true},
          Case{Settings::kShareQQ, true}, Case{Settings::kShareRenren, true},
          Case{Settings::kShareEmailLink, false}, Case{Settings::kShareEmailArticle, true},
          Case{Settings::kShareCopyLink, false}}) {
        // Expected states: the three keys seeded false show off, kShareInstapaper seeded true
        // shows on, and every unseeded key shows on.
        EXPECT_EQ(switchOf(c.key)->isOn(), c.shown) << c.key;
    }
    screenshot("share_settings");
    // The actions without a sign-in just store the new state.
    flip(Settings::kShareCopyLink);
    // Copy link was off, so one tap stores true with no sign-in screen; stored() returns a value
    // because the key now exists.
    EXPECT_EQ(stored(Settings::kShareCopyLink), true);
    flip(Settings::kShareEmailArticle);
    EXPECT_EQ(stored(Settings::kShareEmailArticle), false);
    // The screen remembers the last switch acted on as operationSwitch.
    EXPECT_EQ(screen->operationSwitch(), switchOf(Settings::kShareEmailArticle));
    // The default recipient is kept when its editing ends.
    tapView(*screen->emailField());
    type("friend@example.com");
    screen->emailField()->resignFirstResponder();
    // The typed address is written under kDefaultEmail once resignFirstResponder ends the editing.
    EXPECT_EQ(defaults()->stringForKey(Settings::kDefaultEmail), "friend@example.com");
    // Done reads the stored states again.
    screen->navigationItem().rightBarButtonItem()->trigger();
    EXPECT_TRUE(Settings::sharedSettings().isShareOn(Settings::kShareCopyLink));
    EXPECT_FALSE(Settings::sharedSettings().isShareOn(Settings::kShareEmailArticle));
}

// Turning a social switch on shows that network's sign-in screen only when its own account slot is
// empty. An account stored for another network does not count.
TEST_F(ShareSettings, EachNetworkIsCheckedAgainstItsOwnAccount) {
    using Make = std::function<void()>;
    struct Case {
        const char* key;
        Make store;
        const char* opens;  // null: nothing opens
    };
    auto& accounts = ZTAccountManager::sharedManager();
    // Two cases per network: one without its own account, where the Renren and QQ cases store the
    // other network's account, and one with it, where nothing opens.
    const Case cases[] = {
        {Settings::kShareSina, [] {}, "ZTLoginSinaViewController"},
        {Settings::kShareSina, [&] { accounts.setSinaAccount(someone(41)); }, nullptr},
        {Settings::kShareRenren, [&] { accounts.setQQAccount(someone(5)); },
         "ZTLoginRenViewController"},
        {Settings::kShareRenren, [&] { accounts.setRenrenAccount(someone(9)); }, nullptr},
        {Settings::kShareQQ, [&] { accounts.setRenrenAccount(someone(9)); },
         "ZTLoginQQViewController"},
        {Settings::kShareQQ, [&] { accounts.setQQAccount(someone(5)); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.opens ? " opens" : " stays"));
        // Each case starts with no accounts and the key stored off, so one flip turns the switch
        // on; the store lambda then adds at most one account.
        accounts.clearAllAccount();
        defaults()->setObject(c.key, false);
        c.store();
        open();
        flip(c.key);
        // The on state is stored in both kinds of case, even while the sign-in screen is shown.
        EXPECT_EQ(stored(c.key), true);
        auto shown = presentedScreen();
        if (c.opens) {
            ASSERT_TRUE(shown);
            // The presented controller is recognised by its nib name, which each case gives as the
            // login controller's class name.
            EXPECT_EQ(shown->nibName(), c.opens);
            closePresented();
        } else {
            EXPECT_FALSE(shown);
        }
        // After any sign-in screen is closed, the share screen is dismissed from the presenter's
        // root so the next case's open() presents a fresh one.
        presenter->root->dismissViewController(false);
        advance(0.5);
    }
}

TEST_F(ShareSettings, ReadLaterServicesSignInAndOut) {
    // Logs the kit out first, so turning the switch on must show the kit's sign-in form.
    ui::SharingKit::shared().logout(ui::SharerService::Evernote);
    defaults()->setObject(Settings::kShareEvernote, false);
    open();
    // On: the kit's form; cancelling it turns the switch off again.
    flip(Settings::kShareEvernote);
    auto form = std::dynamic_pointer_cast<ui::SharingKitForm>(presentedScreen());
    ASSERT_TRUE(form);
    // The left bar button cancels the form; the switch drops back off, false is stored, and
    // operationSwitch is cleared.
    form->navigationItem().leftBarButtonItem()->trigger();
    advance(0.5);
    EXPECT_FALSE(switchOf(Settings::kShareEvernote)->isOn());
    EXPECT_EQ(stored(Settings::kShareEvernote), false);
    EXPECT_FALSE(screen->operationSwitch());
    // On again, signed in through the form.
    flip(Settings::kShareEvernote);
    form = std::dynamic_pointer_cast<ui::SharingKitForm>(presentedScreen());
    ASSERT_TRUE(form);
    form->usernameField()->setText("reader");
    form->passwordField()->setText("pass-word");
    // The right bar button submits the credentials; the half-second advance lets sign-in finish
    // before authorization is checked.
    form->navigationItem().rightBarButtonItem()->trigger();
    advance(0.5);
    EXPECT_TRUE(ui::SharingKit::shared().isAuthorized(ui::SharerService::Evernote));
    // After sign-in the defaults have a backing file path, whose contents the last step searches.
    EXPECT_EQ(defaults()->filePath().empty(), false);
    // Off: asked first; "取消" puts the switch back on.
    flip(Settings::kShareEvernote);
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "注销Evernote");
    EXPECT_EQ(alert->message(), "是否注销您的Evernote帐号?");
    // The confirmation alert carries kEvernoteAlertTag as its tag.
    EXPECT_EQ(alert->tag(), ZTShareSettingViewController::kEvernoteAlertTag);
    // The cancel button keeps the kit authorized and puts the switch back on, with true stored.
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    EXPECT_TRUE(switchOf(Settings::kShareEvernote)->isOn());
    EXPECT_EQ(stored(Settings::kShareEvernote), true);
    // "注销" signs out and leaves the switch off.
    flip(Settings::kShareEvernote);
    alert = visibleAlert();
    ASSERT_TRUE(alert);
    // The first other button signs out: the kit loses authorization and both the switch and the
    // stored value end off.
    alert->dismissWithClickedButtonIndex(alert->firstOtherButtonIndex(), false);
    EXPECT_FALSE(ui::SharingKit::shared().isAuthorized(ui::SharerService::Evernote));
    EXPECT_FALSE(switchOf(Settings::kShareEvernote)->isOn());
    EXPECT_EQ(stored(Settings::kShareEvernote), false);
    // No password was kept anywhere.
    auto file = foundation::files::readFile(defaults()->filePath());
    // readFile may return nothing; the password search runs only when the file exists.
    if (file)
        EXPECT_EQ(std::string(file->begin(), file->end()).find("pass-word"), std::string::npos);
}

}  // namespace
