// The social-network sign-in screens against the stand-in's OAuth pages and
// its sign-in request: each network's flow completes and stores its account
// under its own key, without its token in the account file.

#include <gtest/gtest.h>

#include "app/Controllers/Book/Login/ZTLoginQQViewController.h"
#include "app/Controllers/Book/Login/ZTLoginRenViewController.h"
#include "app/Controllers/Book/Login/ZTLoginSinaViewController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Controllers/Book/Login/LoginFixture.h"
#include "tools/service/OAuthPages.h"

namespace {

using loginfixture::LoginTest;

// Fixture for the social-network screens. Its helpers read what the sign-in request carried and
// what the account store kept.
class SocialSignIn : public LoginTest {
  protected:
    // Runs until the screen has told its delegate (or 30 s of the clock).
    bool signedIn() {
        // Runs the loop until the presenter has recorded any call. False means the limit passed
        // with none.
        return runUntil([&] { return !presenter->calls.empty(); });
    }
    // Returns the secret field of the first sign-in request whose sectiontype equals network. It
    // returns empty when that field is absent or no request matches. For example, sentToken("5")
    // after a Tencent sign-in yields the secret sent with sectiontype 5.
    std::string sentToken(const char* network) {
        auto sent = service().requests("/i/user/snslogin.json");
        for (const auto& request : sent) {
            if (request.field("sectiontype") == network)
                return request.field("secret").value_or("");
        }
        return {};
    }
    // Checks that exactly one of the three network keys is stored, the given one, holding the
    // presenter's user with the given type. It also checks that the user's username differs from
    // token, that token never appears in the account file, and that no own-service account was
    // made.
    void expectStoredUnder(std::string_view key, int type, const std::string& token) {
        auto& accounts = ZTAccountManager::sharedManager();
        for (auto other : {ZTAccountManager::kQQAccountKey, ZTAccountManager::kRenrenAccountKey,
                           ZTAccountManager::kSinaAccountKey}) {
            // count() must be 1 for key and 0 for the other two, so a flow that stores under the
            // wrong key fails here.
            EXPECT_EQ(accounts.getAllAccount().count(other), other == key ? 1u : 0u) << other;
        }
        auto stored = accounts.getAllAccount().find(key);
        ASSERT_NE(stored, accounts.getAllAccount().end());
        EXPECT_EQ(stored->second, presenter->user);
        EXPECT_EQ(stored->second->userType(), type);
        ASSERT_TRUE(stored->second->username());
        EXPECT_NE(*stored->second->username(), token);
        // find() of an empty string returns 0, not npos, so an empty token is rejected here with
        // its own failure before the file search.
        ASSERT_FALSE(token.empty());
        EXPECT_EQ(accountFileText().find(token), std::string::npos);
        EXPECT_FALSE(ZTAccountManager::sharedManager().getZentavoSnsAccount());
    }
};

TEST_F(SocialSignIn, TencentWeiboCompletesWithOAuth1) {
    auto screen = std::make_shared<ZTLoginQQViewController>();
    screen->setLoginDelegate(presenter);
    present(screen);
    EXPECT_EQ(screen->title(), "登录腾讯微博");
    ASSERT_TRUE(signedIn());
    EXPECT_EQ(presenter->calls, std::vector<std::string>{"didLogin"});
    // One more second of clock lets the dismissal finish before checking that nothing is
    // presented.
    advance(1);
    EXPECT_FALSE(isPresenting());
    // The web view never loaded the callback page: the verifier was taken there.
    EXPECT_TRUE(service().requests(ZTLoginQQViewController::kCallbackPath).empty());
    auto sent = service().requests("/i/user/snslogin.json");
    ASSERT_EQ(sent.size(), 1u);
    // This OAuth 1 flow sends secretkey beside the secret, and no sectionid.
    EXPECT_EQ(sent[0].field("sectiontype"), "5");
    EXPECT_TRUE(sent[0].field("secretkey").has_value());
    EXPECT_FALSE(sent[0].field("sectionid").has_value());
    expectStoredUnder(ZTAccountManager::kQQAccountKey, 5, sentToken("5"));
    EXPECT_EQ(presenter->user->snsTitle(), "腾讯微博");
    // The secretkey value is kept out of the account file too.
    EXPECT_EQ(accountFileText().find(*sent[0].field("secretkey")), std::string::npos);
    ASSERT_TRUE(presenter->user->avatar());
    EXPECT_TRUE(presenter->user->avatar()->ends_with("/100"));
}

TEST_F(SocialSignIn, AVerifierCountsOnlyAtTheCallbackForOurToken) {
    auto screen = std::make_shared<ZTLoginQQViewController>();
    // The authorisation page is never fetched: the test plays the web view.
    screen->view();
    // view() builds the screen's views first, so the web view takes the recording fetcher before
    // presentation and each URL below reaches the screen only when the test passes it in.
    screen->webView()->setFetcher(std::make_shared<ui::RecordingWebPageFetcher>());
    present(screen);
    // The screen obtains its request token after presentation. The callback cases need it, so the
    // test waits for it.
    ASSERT_TRUE(runUntil([&] { return !screen->requestTokenKey().empty(); }));
    const std::string token = screen->requestTokenKey();
    const std::string callback = ZTLoginQQViewController::callbackUrl();
    struct Case {
        std::string url;
        bool loads;
    };
    // Every URL but the last must load normally: another host, another token, no token, an empty
    // verifier, and the authorize page. Only the callback URL with this screen's token and a
    // non-empty verifier is taken over, which returns false.
    const Case cases[] = {
        {"http://elsewhere.example/cb?oauth_token=" + token + "&oauth_verifier=v1", true},
        {callback + "?oauth_token=someone-else&oauth_verifier=v1", true},
        {callback + "?oauth_verifier=v1", true},
        {callback + "?oauth_token=" + token + "&oauth_verifier=", true},
        {service().url("/cgi-bin/authorize?oauth_token=" + token), true},
        {callback + "?oauth_token=" + token + "&oauth_verifier=v1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screen->webViewShouldStartLoad(*screen->webView(), c.url,
                                                 ui::WebViewNavigationType::Other),
                  c.loads)
            << c.url;
    }
    // Only the last one started an exchange, and the call returned without
    // waiting for it: the exchange runs off the main thread.
    EXPECT_FALSE(visibleAlert());
    // The stand-in never issued that verifier, so it is refused.
    ASSERT_TRUE(runUntil([] { return visibleAlert() != nullptr; }));
    // Exactly one access-token exchange happened, the one started by the last case.
    EXPECT_EQ(service().requests("/cgi-bin/access_token").size(), 1u);
    EXPECT_EQ(visibleAlert()->title(), "登录失败");
    EXPECT_TRUE(presenter->calls.empty());
    EXPECT_TRUE(ZTAccountManager::sharedManager().getAllAccount().empty());
}

// A missing key, or a key that only ends a longer key, yields nullopt, and an empty value yields
// empty text. With a repeated key the last one wins: in the third case, "a=b" is dropped for "c".
TEST(SocialSignInQuery, ValueForKey) {
    struct Case {
        const char* query;
        std::optional<std::string> value;
    };
    const Case cases[] = {{"oauth_token=a&oauth_verifier=v", "v"},
                          {"oauth_verifier=", ""},
                          {"oauth_verifier=a=b&oauth_verifier=c", "c"},
                          {"xoauth_verifier=1", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ZTLoginQQViewController::valueForKey("oauth_verifier", c.query), c.value)
            << c.query;
}

// Both networks run in one loop. Each case empties the accounts and the recorded calls, so
// expectStoredUnder sees only that network's result.
TEST_F(SocialSignIn, RenrenAndSinaWeiboCompleteWithOAuth2UnderTheirOwnKeys) {
    struct Case {
        std::shared_ptr<ZTOALoginBaseController> screen;
        const char* title;
        std::string_view key;
        int type;
        const char* network;
    };
    const Case cases[] = {
        {std::make_shared<ZTLoginRenViewController>(), "登录人人网",
         ZTAccountManager::kRenrenAccountKey, 9, "9"},
        {std::make_shared<ZTLoginSinaViewController>(), "登录新浪微博",
         ZTAccountManager::kSinaAccountKey, 41, "41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ZTAccountManager::sharedManager().clearAllAccount();
        presenter->calls.clear();
        c.screen->setLoginDelegate(presenter);
        present(c.screen);
        EXPECT_EQ(c.screen->title(), c.title);
        ASSERT_TRUE(signedIn());
        advance(1);
        EXPECT_FALSE(isPresenting());
        // back() takes the latest sign-in request, because requests from the earlier case stay
        // recorded.
        auto sent = service().requests("/i/user/snslogin.json").back();
        EXPECT_EQ(sent.field("sectiontype"), c.network);
        // These OAuth 2 flows send no secretkey.
        EXPECT_FALSE(sent.field("secretkey").has_value());
        expectStoredUnder(c.key, c.type, sentToken(c.network));
        // The dialog asked for a token with a state of its own.
        auto asked = service().requests("/oauth2/authorize").back();
        EXPECT_EQ(asked.field("response_type"), "token");
        // value_or("") turns a missing state into empty text, so a state that is absent and one
        // that is empty both fail.
        EXPECT_FALSE(asked.field("state").value_or("").empty());
    }
}

// The alert on screen, checked and closed.
void expectAlert(const std::string& title, const std::string& message, const std::string& button) {
    // Exactly one alert must be up. Button 0 dismisses it without animation, so the next step
    // starts with none.
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), title);
    EXPECT_EQ(alerts[0]->message(), message);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), button);
    alerts[0]->dismissWithClickedButtonIndex(0, false);
}

// A Renren log-in the user refuses: the kit's error code and text, and the
// screen stays open.
TEST_F(SocialSignIn, ARefusedRenrenLogInShowsItsErrorCode) {
    // The OAuth 2 page refuses with code 200 and this text. The alert title below is built from
    // that code.
    service().oauth().setOAuth2Refusal(service::OAuthPages::Refusal{200, "用户拒绝授权"});
    auto screen = std::make_shared<ZTLoginRenViewController>();
    screen->setLoginDelegate(presenter);
    present(screen);
    ASSERT_TRUE(runUntil([&] { return visibleAlert() != nullptr; }));
    expectAlert("Error code:200", "用户拒绝授权", "ok");
    advance(1);
    // After a refusal the screen stays up and no sign-in request is sent.
    EXPECT_TRUE(isPresenting());
    EXPECT_TRUE(presenter->calls.empty());
    EXPECT_TRUE(service().requests("/i/user/snslogin.json").empty());
}

// Signed in, a Renren API call that fails shows the API's error (or the
// HTTP status when the reply names none); one that works shows nothing.
TEST_F(SocialSignIn, AFailedRenrenRequestShowsItsError) {
    auto screen = std::make_shared<ZTLoginRenViewController>();
    screen->setLoginDelegate(presenter);
    present(screen);
    ASSERT_TRUE(signedIn());
    advance(1);
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string title, message;
    };
    const Case cases[] = {
        {"api error", 200, R"({"error_code":10,"error_msg":"服务暂时不可用"})", "Error:10",
         "服务暂时不可用"},
        {"status", 500, "", "Error:500", ""},
        {"works", 200, R"({"result":1})", "", ""},
    };
    // Counts the requests sent so far. The wait below also ends once the service has logged this
    // case's request, because the "works" case shows no alert.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service::Behaviour reply;
        reply.status = c.status;
        reply.body = c.body;
        reply.contentType = "application/json";
        service().setBehaviour("/restserver.do", reply);
        screen->iRenren()->request(service().url("/restserver.do"), {{"method", "status.set"}});
        ++sent;
        ASSERT_TRUE(runUntil(
            [&] { return visibleAlert() || service().requests("/restserver.do").size() == sent; }));
        // Once the request has landed, settle() and half a second of clock give the reply time to
        // raise an alert, or to show that none comes.
        ASSERT_TRUE(settle());
        advance(0.5);
        if (c.title.empty()) {
            EXPECT_EQ(visibleAlert(), nullptr);
            continue;
        }
        auto alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), c.title);
        // The status case carries no API message, so its message is not checked.
        if (!c.message.empty()) {
            EXPECT_EQ(alert->message(), c.message);
        }
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        alert->dismissWithClickedButtonIndex(0, false);
        advance(0.5);
    }
    auto requests = service().requests("/restserver.do");
    ASSERT_EQ(requests.size(), 3u);
    // The first API call carried the screen's Renren access token.
    EXPECT_EQ(requests[0].field("access_token"), screen->iRenren()->accessToken());
}

// A Sina Weibo authorisation that has expired, by its lifetime or by the
// API's word, asks the user to sign in again and is dropped.
TEST_F(SocialSignIn, AnExpiredSinaWeiboAuthorisationAsksToSignInAgain) {
    struct Case {
        const char* name;
        long lifetime;
        double wait;
        std::size_t apiCalls;
    };
    // Two ways to expire. A 60 s token with a 61 s wait expires by its lifetime, so no API call is
    // made. A one-day token with a 1 s wait reaches the API, which answers 401 with the
    // expired-token error, so one call is made.
    const Case cases[] = {{"lifetime", 60, 61, 0}, {"api", 86400, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests from the previous case are cleared, so the count at the end covers only this
        // case.
        service().clearRequests();
        service().oauth().setOAuth2Lifetime(c.lifetime);
        service::Behaviour expired;
        expired.status = 401;
        expired.body = R"({"error":"expired_token","error_code":21327})";
        expired.contentType = "application/json";
        service().setBehaviour("/2/statuses/update.json", expired);
        presenter->calls.clear();
        auto screen = std::make_shared<ZTLoginSinaViewController>();
        screen->setLoginDelegate(presenter);
        present(screen);
        ASSERT_TRUE(signedIn());
        advance(c.wait);
        auto engine = screen->weiBoEngine();
        // The engine still reports signed in at this point, even after the lifetime has passed.
        ASSERT_TRUE(engine->isLoggedIn());
        engine->request(service().url("/2/statuses/update.json"), {{"status", "读书"}});
        ASSERT_TRUE(runUntil([&] { return visibleAlert() != nullptr; }));
        expectAlert("请重新登录！", "", "确定");
        // Once the alert has been handled, the engine reports signed out by either path.
        EXPECT_FALSE(engine->isLoggedIn());
        EXPECT_EQ(service().requests("/2/statuses/update.json").size(), c.apiCalls);
        advance(0.5);
    }
}

// The sign-in reply is a JSON array, not an object. No delegate is set, so only the alert, the
// presentation and the store are checked.
TEST_F(SocialSignIn, AReplyThatIsNotASignInShowsTheAlert) {
    service::Behaviour b;
    b.body = R"([{"id":"s1"}])";
    service().setBehaviour("/i/user/snslogin.json", b);
    auto screen = std::make_shared<ZTLoginSinaViewController>();
    present(screen);
    ASSERT_TRUE(runUntil([&] { return visibleAlert() != nullptr; }));
    EXPECT_EQ(visibleAlert()->title(), "登录失败");
    EXPECT_EQ(visibleAlert()->message(), "邮箱或密码错误，请重试");
    advance(2);
    EXPECT_TRUE(isPresenting());
    EXPECT_TRUE(ZTAccountManager::sharedManager().getAllAccount().empty());
}

}  // namespace
