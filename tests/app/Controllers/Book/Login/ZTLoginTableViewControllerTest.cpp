// The sign-in screen against the stand-in service: typing enables the
// button, the return key signs in, and only a reply with an "id" and no
// "error" signs the user in.

#include <gtest/gtest.h>

#include "app/Controllers/Book/Login/ZTLoginTableViewController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "tests/app/Controllers/Book/Login/LoginFixture.h"

namespace {

using loginfixture::LoginTest;

// Each test starts with the sign-in screen presented and wired to the presenter.
class SignIn : public LoginTest {
  protected:
    void SetUp() override {
        screen = std::make_shared<ZTLoginTableViewController>();
        screen->setLoginDelegate(presenter);
        present(screen);
    }
    // The right bar item holds the login button as its custom view, as ScreenAsBuilt checks.
    bool buttonEnabled() { return screen->navigationItem().rightBarButtonItem()->isEnabled(); }
    // Types both fields the way a user does, ending with the return key.
    void signInWith(const std::string& name, const std::string& password) {
        // The first newline moves focus from the name to the password field. The second submits,
        // if the button is enabled.
        type(name + "\n");
        type(password + "\n");
    }

    std::shared_ptr<ZTLoginTableViewController> screen;
};

TEST_F(SignIn, ScreenAsBuilt) {
    EXPECT_EQ(screen->title(), "登录岚舟帐号");
    ASSERT_TRUE(screen->navigationItem().leftBarButtonItem());
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem()->title(), "取消");
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->customView(), screen->loginButton());
    EXPECT_FALSE(buttonEnabled());
    EXPECT_EQ(screen->userInput()->placeholder(), "请输入昵称或注册邮箱");
    EXPECT_EQ(screen->passwordInput()->placeholder(), "请输入密码");
    EXPECT_TRUE(screen->passwordInput()->isSecureTextEntry());
    EXPECT_TRUE(screen->userInput()->isFirstResponder());
    type("reader@example.com");
    type("\n");
    type("demo");
    // The typing after the checks only fills the form for the screenshot.
    screenshot("login_form_sheet");
}

TEST_F(SignIn, TheButtonNeedsBothFields) {
    type("reader");
    EXPECT_FALSE(buttonEnabled());
    type("\n");
    EXPECT_TRUE(screen->passwordInput()->isFirstResponder());
    type("x");
    EXPECT_TRUE(buttonEnabled());
    // Removing the password's only character disables the button again. Later, clearing the name
    // while the password holds "y" does the same.
    host->pressBackspace();
    EXPECT_FALSE(buttonEnabled());
    type("y");
    screen->userInput()->clearText();
    EXPECT_FALSE(buttonEnabled());
    // The return key in the password field does nothing while disabled.
    type("\n");
    // No login request was sent, so the return key was ignored.
    EXPECT_TRUE(service().requests("/i/user/login.json").empty());
}

TEST_F(SignIn, GoodCredentialsSignInAfterTheWait) {
    struct Case {
        std::string name;
        std::string expectedId;
    };
    // An e-mail and a nickname both sign in as user u1. After the first case the screen has
    // closed, so a new one is presented.
    for (const Case& c : {Case{"reader@example.com", "u1"}, Case{"读书人", "u1"}}) {
        SCOPED_TRACE(c.name);
        if (!isPresenting()) {
            screen = std::make_shared<ZTLoginTableViewController>();
            screen->setLoginDelegate(presenter);
            present(screen);
        }
        presenter->calls.clear();
        signInWith(c.name, "demo-only");
        // The progress HUD is up right after the return key, before the reply is handled.
        ASSERT_TRUE(screen->hud());
        EXPECT_EQ(screen->hud()->labelText(), "登录中...");
        ASSERT_TRUE(settle());
        // Stored at once; the screen closes a second later.
        auto own = ZTAccountManager::sharedManager().getZentavoSnsAccount();
        ASSERT_TRUE(own);
        EXPECT_EQ(own->userId(), c.expectedId);
        EXPECT_EQ(own->username(), "读书人");
        EXPECT_TRUE(presenter->calls.empty());
        // Nothing is heard at 0.9 s and didLogin has arrived by 1.1 s, so the call comes about a
        // second after the account is stored.
        advance(0.9);
        EXPECT_TRUE(presenter->calls.empty());
        advance(0.2);
        ASSERT_EQ(presenter->calls, std::vector<std::string>{"didLogin"});
        EXPECT_EQ(presenter->user, own);
        // Another second lets the dismissal finish.
        advance(1);
        EXPECT_FALSE(isPresenting());
        EXPECT_FALSE(visibleAlert());
        // The password went to the service and nowhere else.
        auto sent = service().requests("/i/user/login.json").back();
        EXPECT_EQ(sent.field("password"), "demo-only");
        EXPECT_EQ(sent.field("username"), c.name);
        EXPECT_EQ(accountFileText().find("demo-only"), std::string::npos);
    }
}

TEST_F(SignIn, EveryOtherReplyShowsTheFailureAlert) {
    struct Case {
        const char* what;
        service::Behaviour behaviour;
    };
    auto body = [](const char* text, int status = 0) {
        service::Behaviour b;
        b.body = text;
        b.status = status;
        b.contentType = "application/json";
        return b;
    };
    // The empty Behaviour has no body, so the service's default reply refuses this password. The
    // other cases reply with an error, no id, non-JSON text, an array, or a 500 status alongside
    // an id.
    const Case cases[] = {
        {"wrong password", {}},
        {"error with an id", body(R"({"id":"u1","error":"帐号已停用"})")},
        {"dictionary without an id", body(R"({"username":"someone"})")},
        {"not JSON", body("<html>502 Bad Gateway</html>")},
        {"a JSON array", body(R"([{"id":"u1"}])")},
        {"a server error with a user", body(R"({"id":"u1"})", 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Behaviours from the previous case are removed. The fields are emptied and focus returns
        // to the name, so signInWith types into a clean form.
        service().clearBehaviours();
        if (c.behaviour.body) service().setBehaviour("/i/user/login.json", c.behaviour);
        screen->userInput()->setText("");
        screen->passwordInput()->setText("");
        screen->userInput()->becomeFirstResponder();
        signInWith("reader@example.com", "not-the-password");
        ASSERT_TRUE(settle());
        auto alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "登录失败");
        EXPECT_EQ(alert->message(), "邮箱或密码错误，请重试");
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        EXPECT_FALSE(screen->hud());
        advance(2);
        EXPECT_TRUE(isPresenting());
        EXPECT_TRUE(presenter->calls.empty());
        EXPECT_FALSE(ZTAccountManager::sharedManager().getZentavoSnsAccount());
        // Dismissing the alert starts nothing again.
        const auto sent = service().requests("/i/user/login.json").size();
        alert->dismissWithClickedButtonIndex(0, false);
        ASSERT_TRUE(settle());
        EXPECT_EQ(service().requests("/i/user/login.json").size(), sent);
    }
}

TEST_F(SignIn, CancelTellsNobody) {
    // A partly filled form is cancelled, so typed text alone must not sign anyone in.
    type("reader@example.com\n");
    screen->navigationItem().leftBarButtonItem()->trigger();
    advance(1);
    EXPECT_FALSE(isPresenting());
    EXPECT_TRUE(presenter->calls.empty());
    EXPECT_FALSE(ZTAccountManager::sharedManager().getZentavoSnsAccount());
}

}  // namespace
