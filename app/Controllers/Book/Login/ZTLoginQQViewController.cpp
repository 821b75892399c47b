/*
 * Runs the Tencent Weibo OAuth 1.0a sign-in. viewDidLoad creates a client if none was set and asks
 * for a request token, and the reply loads the authorise page in the web view.
 * webViewShouldStartLoad checks each navigation for an oauth_verifier that arrives at the callback
 * address with the matching request token; it stops that load and exchanges the verifier for an
 * access token, which doSnsLoginAction sends to the service. Both network replies reach the screen
 * through weak pointers, so a closed screen ignores them, and exchanging_ keeps a second verifier
 * from starting a second exchange.
 */
#include "app/Controllers/Book/Login/ZTLoginQQViewController.h"

#include "app/Controllers/Book/Login/ZTLoginOverlay.h"
#include "app/Controllers/Book/Login/ZTLoginSettings.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/InterfaceBuilderRegistry.h"

ZT_DECLARE_INTERFACE(ZTLoginQQViewController)

namespace {

// Takes everything before the first ? or #, so a query or fragment never affects the address
// comparison; a URL with neither mark is kept whole.
std::string_view addressPart(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

std::string queryPart(const std::string& url) {
    const auto mark = url.find('?');
    if (mark == std::string::npos) return {};
    // Takes the text from after ? up to #: for "a?x=1#f" the mark is 1 and # is at 5, giving
    // length 5-1-1 = 3, which is "x=1". Without # the length is npos minus a number, and substr
    // clamps it to the rest of the string.
    return url.substr(mark + 1, url.find('#', mark) - mark - 1);
}

}  // namespace

ZTLoginQQViewController::ZTLoginQQViewController()
    : ZTOALoginBaseController("ZTLoginQQViewController") {
    ZT_LINK_INTERFACE(ZTLoginQQViewController);
}

ZTLoginQQViewController::~ZTLoginQQViewController() {
    // Cancels run-loop delayed calls registered with this screen as target before it goes away.
    foundation::RunLoop::main().cancelPerformRequests(this);
    if (webView_) {
        webView_->stopLoading();
        // Clearing the delegate stops the web view, which is shared and can outlive the screen,
        // from calling back into it.
        webView_->setDelegate({});
    }
}

std::optional<std::string> ZTLoginQQViewController::valueForKey(const std::string& key,
                                                                const std::string& query) {
    std::size_t start = 0;
    // Using <= lets an empty trailing part be read. For "a=1&b=2" with key "b": the first part
    // "a=1" fails, start becomes 4, end clamps to 7, and "b=2" returns "2". An empty query checks
    // one empty part and returns nullopt.
    while (start <= query.size()) {
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string part = query.substr(start, end - start);
        const std::size_t eq = part.find('=');
        // A part with no = or with a second = (such as "a=b=c") is skipped; "a=" still matches and
        // gives an empty value.
        if (eq != std::string::npos && part.find('=', eq + 1) == std::string::npos &&
            part.substr(0, eq) == key) {
            return part.substr(eq + 1);
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::string ZTLoginQQViewController::callbackUrl() {
    return ZTBuildSettings::conversionHost() + kCallbackPath;
}

void ZTLoginQQViewController::viewDidLoad() {
    ZTOALoginBaseController::viewDidLoad();
    setTitle("登录腾讯微博");
    if (webView_) {
        webView_->setDelegate(std::dynamic_pointer_cast<ui::WebViewDelegate>(shared_from_this()));
    }
    // A client given through setClient before the view loads is kept.
    if (!client_) {
        client_ = std::make_shared<net::OAuth1Client>(
            ZTLoginSettings::tencentWeiboHost(), ZTLoginSettings::tencentWeiboConsumerKey(),
            ZTLoginSettings::tencentWeiboConsumerSecret());
    }
    getRequestToken();
}

// The exchange runs on the HTTP client's network thread; the answer comes
// back to the main thread.
void ZTLoginQQViewController::getRequestToken() {
    std::weak_ptr<ZTLoginQQViewController> weak =
        std::static_pointer_cast<ZTLoginQQViewController>(shared_from_this());
    client_->requestToken(callbackUrl(), [weak](std::optional<std::string> query) {
        auto self = weak.lock();
        if (!self) return;
        // A missing query means the token request failed: the alert shows and no page loads.
        if (!query) {
            foundation::logWarning("Tencent Weibo: no request token");
            ZTLoginOverlay::alert("登录失败", "网络失败，请重试");
            return;
        }
        self->loadWebView(*query);
    });
}

void ZTLoginQQViewController::loadWebView(const std::string& query) {
    // A reply missing either value leaves it empty; an empty request token key makes
    // webViewShouldStartLoad ignore every verifier.
    requestTokenKey_ = valueForKey("oauth_token", query).value_or("");
    requestTokenSecret_ = valueForKey("oauth_token_secret", query).value_or("");
    if (webView_) webView_->loadRequest(client_->authorizeUrl(requestTokenKey_));
}

bool ZTLoginQQViewController::webViewShouldStartLoad(ui::WebView&, const std::string& url,
                                                     ui::WebViewNavigationType) {
    const std::string query = queryPart(url);
    auto verifier = valueForKey("oauth_verifier", query);
    // Navigations that carry no verifier, or an empty one, load as usual.
    if (!verifier || verifier->empty()) return true;
    // A verifier counts only at our callback, for our request token.
    if (addressPart(url) != addressPart(callbackUrl()) || requestTokenKey_.empty() ||
        valueForKey("oauth_token", query) != requestTokenKey_) {
        foundation::logWarning("Tencent Weibo: a verifier outside the callback was ignored");
        return true;
    }
    exchange(*verifier);
    // Returning false stops the web view from loading the callback page itself.
    return false;
}

void ZTLoginQQViewController::exchange(const std::string& verifier) {
    // A second verifier that arrives while an exchange is pending is dropped, although its load
    // has already been blocked.
    if (exchanging_) return;
    exchanging_ = true;
    std::weak_ptr<ZTLoginQQViewController> weak =
        std::static_pointer_cast<ZTLoginQQViewController>(shared_from_this());
    client_->accessToken(
        requestTokenKey_, requestTokenSecret_, verifier, [weak](std::optional<std::string> query) {
            auto self = weak.lock();
            if (!self) return;
            // The flag is cleared before the result is checked, so a failed exchange lets a later
            // verifier try again.
            self->exchanging_ = false;
            auto token = query ? valueForKey("oauth_token", *query) : std::nullopt;
            auto secret = query ? valueForKey("oauth_token_secret", *query) : std::nullopt;
            // Without a token the sign-in fails with an alert; a missing secret alone is passed on
            // as empty.
            if (!token || token->empty()) {
                ZTLoginOverlay::alert("登录失败", "网络失败，请重试");
                return;
            }
            self->doSnsLoginAction(ZTUser::kTencentWeiboType, *token, secret.value_or(""));
        });
}
