/*
 * Tests WebView against a local HTTP server whose authorize path redirects to a callback page. The
 * delegate is asked about each address before it is fetched, a refused address is never requested,
 * unsupported addresses fail at once, and stopping drops a pending load. NavigationRecorder logs
 * each question together with the paths the server had served by then, which is how the tests
 * prove the order. HtmlText's extraction is checked on its own.
 */
#include <gtest/gtest.h>

#include "LocalHttpServer.h"
#include "UiFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/HtmlText.h"
#include "platform/ui/WebView.h"

using namespace ui;

namespace {

struct NavigationRecorder : WebViewDelegate {
    LocalHttpServer* server = nullptr;
    std::string refuse;  // an address to refuse
    // Each address asked about, with the paths the server had seen by then.
    std::vector<std::pair<std::string, std::vector<std::string>>> asked;
    int finished = 0;
    std::vector<std::string> failures;
    // Refuses only the address stored in refuse and allows every other.
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebViewNavigationType) override {
        asked.push_back({url, server ? server->hits() : std::vector<std::string>{}});
        return url != refuse;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoad(WebView&, const std::string& error) override {
        failures.push_back(error);
    }
};

class WebViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        server.redirect("/cgi-bin/authorize", "/callback?oauth_verifier=ab12");
        // The page carries a title, a style, a script and an entity, which pageText must leave out
        // or decode.
        server.page("/callback?oauth_verifier=ab12",
                    "<html><head><title>授权</title><style>p{}</style></head>"
                    "<body><p>授权成功&amp;返回</p><script>x()</script></body></html>");
        recorder->server = &server;
        web = std::make_shared<WebView>(Rect(0, 60, 320, 420));
        web->setDelegate(recorder);
        window->addSubview(web);
    }
    // Runs the main run loop until the view stops loading or until 30 seconds past now(); the
    // tests assert on the result, so a load that never settles fails.
    bool waitUntilSettled() {
        return foundation::RunLoop::main().runUntil([&] { return !web->isLoading(); }, now() + 30);
    }
    LocalHttpServer server;
    std::shared_ptr<NavigationRecorder> recorder = std::make_shared<NavigationRecorder>();
    std::shared_ptr<WebView> web;
};

}  // namespace

TEST_F(WebViewTest, HandsARedirectToItsDelegateBeforeFollowingIt) {
    web->loadRequest(server.url("/cgi-bin/authorize"));
    ASSERT_TRUE(waitUntilSettled());
    // Two questions: the original address, then the redirect target.
    ASSERT_EQ(recorder->asked.size(), 2u);
    EXPECT_EQ(recorder->asked[0].first, server.url("/cgi-bin/authorize"));
    EXPECT_TRUE(recorder->asked[0].second.empty());
    EXPECT_EQ(recorder->asked[1].first, server.url("/callback?oauth_verifier=ab12"));
    // When asked about the redirect, the server had not seen the second request.
    EXPECT_EQ(recorder->asked[1].second, (std::vector<std::string>{"/cgi-bin/authorize"}));
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_EQ(web->url(), server.url("/callback?oauth_verifier=ab12"));
    EXPECT_EQ(web->pageTitle(), "授权");
    // pageText keeps the body's text only, without the title, style or script, and turns &amp;
    // into &.
    EXPECT_EQ(web->pageText(), "授权成功&返回");
}

TEST_F(WebViewTest, ARefusedRedirectIsNeverFetched) {
    // Refusing the redirect target ends the load after the first request, with one failure and no
    // finish.
    recorder->refuse = server.url("/callback?oauth_verifier=ab12");
    web->loadRequest(server.url("/cgi-bin/authorize"));
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_EQ(server.hits(), (std::vector<std::string>{"/cgi-bin/authorize"}));
    EXPECT_EQ(recorder->finished, 0);
    EXPECT_EQ(recorder->failures.size(), 1u);
}

TEST_F(WebViewTest, RefusedOrUnsupportedAddressesFetchNothing) {
    recorder->refuse = server.url("/cgi-bin/authorize");
    web->loadRequest(server.url("/cgi-bin/authorize"));
    // A refused address leaves the view idle at once, and the refusal is not reported as a
    // failure; only the file address fails, as an unsupported URL.
    EXPECT_FALSE(web->isLoading());
    web->loadRequest("file:///etc/passwd");
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(recorder->failures, (std::vector<std::string>{"unsupported URL"}));
    EXPECT_TRUE(server.hits().empty());
}

TEST_F(WebViewTest, StoppingDropsTheLoadInProgress) {
    // Pages come from the recording fetcher rather than the server.
    auto fetcher = std::make_shared<RecordingWebPageFetcher>();
    fetcher->addPage("http://127.0.0.1/a", "<p>A</p>");
    web->setFetcher(fetcher);
    web->loadRequest("http://127.0.0.1/a");
    // Stopping right after starting drops the load: a second of clock time later nothing has
    // finished and no text is shown, yet a new load of the same address still works.
    web->stopLoading();
    advance(1);
    EXPECT_EQ(recorder->finished, 0);
    EXPECT_EQ(web->pageText(), "");
    web->loadRequest("http://127.0.0.1/a");
    ASSERT_TRUE(waitUntilSettled());
    EXPECT_EQ(web->pageText(), "A");
}

TEST(HtmlText, ExtractsReadableText) {
    // <br> and block ends become line breaks, runs of spaces collapse to one, and decimal and
    // hexadecimal character references are both decoded.
    EXPECT_EQ(HtmlText::plainText("<div>第一行<br>第二行</div>\n<p>  a   b </p>&#20320;&#x597D;"),
              "第一行\n第二行\n\na b\n你好");  // at most one blank line
    // An unclosed tag is dropped and its text kept, and an unknown entity stays as written.
    EXPECT_EQ(HtmlText::plainText("<b>unterminated"), "unterminated");
    EXPECT_EQ(HtmlText::decodeEntities("&bogus; &lt;"), "&bogus; <");
}
