/*
 * Runs an OAuth 2 implicit-grant login in a web view. startUrl builds the authorisation address
 * with a fresh random state, and viewDidLoad makes the dialog the web view's delegate and loads
 * it. webViewShouldStartLoad lets every page load except the redirect to the request's redirect
 * address, which it parses for a token or an error. The answer is accepted once, only with a
 * matching state, and goes to the delegate. finished_ then silences further redirects and the
 * failed load that follows refusing one.
 */
#include "platform/ui/OAuth2Dialog.h"

#include "platform/foundation/Uuid.h"
#include "platform/net/OAuth1Signer.h"
#include "platform/net/UrlEncoding.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// The address without its query and fragment.
std::string_view addressPart(std::string_view url) {
    // Without a '?' or '#' the whole string is kept.
    return url.substr(0, url.find_first_of("?#"));
}

// Returns the first field with that name, or an empty string when it is absent.
std::string fieldOf(const net::oauth1::Fields& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) return value;
    }
    return {};
}

}  // namespace

OAuth2Dialog::OAuth2Dialog(OAuth2Request request) : request_(std::move(request)) {}

std::string OAuth2Dialog::startUrl() {
    // Each call makes a new state, so only the most recently built address can succeed.
    state_ = foundation::newUuidString();
    std::string scope;
    // Permissions are joined with single spaces, so {"read", "write"} becomes "read write". With
    // no permissions the scope field is left out.
    for (const auto& permission : request_.scope) scope += (scope.empty() ? "" : " ") + permission;
    net::oauth1::Fields query{{"client_id", request_.clientId},
                              {"redirect_uri", request_.redirectUri},
                              {"response_type", "token"},
                              {"display", "mobile"},
                              {"state", state_}};
    if (!scope.empty()) query.emplace_back("scope", scope);
    return request_.authorizeUrl + "?" + net::oauth1::encodeFields(query);
}

void OAuth2Dialog::loadView() {
    webView_ = std::make_shared<WebView>(Screen::main().applicationFrame());
    webView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setView(webView_);
}

void OAuth2Dialog::viewDidLoad() {
    webView_->setDelegate(std::dynamic_pointer_cast<WebViewDelegate>(shared_from_this()));
    webView_->loadRequest(startUrl());
}

bool OAuth2Dialog::isRedirect(const std::string& url) const {
    // Compares addresses without query and fragment, so the redirect address with an answer
    // appended still matches. An empty redirect address never matches.
    return !request_.redirectUri.empty() && addressPart(url) == addressPart(request_.redirectUri);
}

bool OAuth2Dialog::webViewShouldStartLoad(WebView&, const std::string& url, WebViewNavigationType) {
    if (!isRedirect(url)) return true;
    // The answer travels in the fragment (a token) or the query (an error).
    net::oauth1::Fields fields;
    for (char mark : {'?', '#'}) {
        if (const auto at = url.find(mark); at != std::string::npos) {
            std::string_view part = std::string_view(url).substr(at + 1);
            // The query part ends where a fragment starts. Fields from both parts go into one
            // list, query first.
            if (mark == '?') part = part.substr(0, part.find('#'));
            for (auto& field : net::oauth1::decodeFields(part)) fields.push_back(std::move(field));
        }
    }
    // Refusing the load here keeps the redirect page from opening, even when it is ignored.
    if (finished_ || fieldOf(fields, "state") != state_) return false;
    finished_ = true;
    // Keeps the dialog alive while the delegate may dismiss it.
    auto keep = shared_from_this();
    auto delegate = delegate_.lock();
    const std::string token = fieldOf(fields, "access_token");
    if (!token.empty()) {
        if (delegate)
            delegate->dialogDidAuthorize(*this, token,
                                         std::atol(fieldOf(fields, "expires_in").c_str()));
    } else if (delegate) {
        const std::string error = fieldOf(fields, "error");
        const std::string code = fieldOf(fields, "error_code");
        // A missing error_code gives -1. The description prefers error_description over error.
        delegate->dialogDidFail(*this, code.empty() ? -1 : std::atoi(code.c_str()),
                                fieldOf(fields, "error_description").empty()
                                    ? error
                                    : fieldOf(fields, "error_description"));
    }
    return false;
}

void OAuth2Dialog::webViewDidFailLoad(WebView&, const std::string& error) {
    // A refused redirect ends the load as a failure too; that is not one.
    if (finished_) return;
    // Code 0 marks a page that failed to load, as opposed to an answer from the network.
    if (auto delegate = delegate_.lock()) delegate->dialogDidFail(*this, 0, error);
}

}  // namespace ui
