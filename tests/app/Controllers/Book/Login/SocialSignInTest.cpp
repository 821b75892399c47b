// The social-network sign-in screens against the stand-in's OAuth pages and
// its sign-in request: each network's flow completes and stores its account
// under its own key, without its token in the account file.

#include <gtest/gtest.h>

#include "app/Controllers/Book/Login/ZTLoginQQViewController.h"
#include "app/Controllers/Book/Login/ZTLoginRenViewController.h"
#include "app/Controllers/Book/Login/ZTLoginSinaViewController.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "platform/ui/NavigationController.h"
#include "tests/app/Controllers/Book/Login/LoginFixture.h"

namespace {

using loginfixture::LoginTest;

class SocialSignIn : public LoginTest {
  protected:
    // Runs until the screen has told its delegate (or 30 s of the clock).
    bool signedIn() {
        return runUntil([&] { return !presenter->calls.empty(); });
    }
    std::string sentToken(const char* network) {
        auto sent = service().requests("/i/user/snslogin.json");
        for (const auto& request : sent) {
            if (request.field("sectiontype") == network)
                return request.field("secret").value_or("");
        }
        return {};
    }
    void expectStoredUnder(std::string_view key, int type, const std::string& token) {
        auto& accounts = ZTAccountManager::sharedManager();
        for (auto other : {ZTAccountManager::kQQAccountKey, ZTAccountManager::kRenrenAccountKey,
                           ZTAccountManager::kSinaAccountKey}) {
            EXPECT_EQ(accounts.getAllAccount().count(other), other == key ? 1u : 0u) << other;
        }
        auto stored = accounts.getAllAccount().find(key);
        ASSERT_NE(stored, accounts.getAllAccount().end());
        EXPECT_EQ(stored->second, presenter->user);
        EXPECT_EQ(stored->second->userType(), type);
        ASSERT_TRUE(stored->second->username());
        EXPECT_NE(*stored->second->username(), token);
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
    advance(1);
    EXPECT_FALSE(isPresenting());
    // The web view never loaded the callback page: the verifier was taken there.
    EXPECT_TRUE(service().requests(ZTLoginQQViewController::kCallbackPath).empty());
    auto sent = service().requests("/i/user/snslogin.json");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("sectiontype"), "5");
    EXPECT_TRUE(sent[0].field("secretkey").has_value());
    EXPECT_FALSE(sent[0].field("sectionid").has_value());
    expectStoredUnder(ZTAccountManager::kQQAccountKey, 5, sentToken("5"));
    EXPECT_EQ(presenter->user->snsTitle(), "腾讯微博");
    EXPECT_EQ(accountFileText().find(*sent[0].field("secretkey")), std::string::npos);
    ASSERT_TRUE(presenter->user->avatar());
    EXPECT_TRUE(presenter->user->avatar()->ends_with("/100"));
}

TEST_F(SocialSignIn, AVerifierCountsOnlyAtTheCallbackForOurToken) {
    auto screen = std::make_shared<ZTLoginQQViewController>();
    // The authorisation page is never fetched: the test plays the web view.
    screen->view();
    screen->webView()->setFetcher(std::make_shared<ui::RecordingWebPageFetcher>());
    present(screen);
    ASSERT_TRUE(runUntil([&] { return !screen->requestTokenKey().empty(); }));
    const std::string token = screen->requestTokenKey();
    const std::string callback = ZTLoginQQViewController::callbackUrl();
    struct Case {
        std::string url;
        bool loads;
    };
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
    EXPECT_EQ(service().requests("/cgi-bin/access_token").size(), 1u);
    EXPECT_EQ(visibleAlert()->title(), "登录失败");
    EXPECT_TRUE(presenter->calls.empty());
    EXPECT_TRUE(ZTAccountManager::sharedManager().getAllAccount().empty());
}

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
        auto sent = service().requests("/i/user/snslogin.json").back();
        EXPECT_EQ(sent.field("sectiontype"), c.network);
        EXPECT_FALSE(sent.field("secretkey").has_value());
        expectStoredUnder(c.key, c.type, sentToken(c.network));
        // The dialog asked for a token with a state of its own.
        auto asked = service().requests("/oauth2/authorize").back();
        EXPECT_EQ(asked.field("response_type"), "token");
        EXPECT_FALSE(asked.field("state").value_or("").empty());
    }
}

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
