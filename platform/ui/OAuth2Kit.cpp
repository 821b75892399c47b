/*
 * Holds an OAuth 2 access token and its expiry time, and makes signed-in POST requests with it.
 * logIn reports an existing token, or presents an OAuth2Dialog in a navigation controller as a
 * form sheet. The dialog reports back through the dialog delegate methods, which store or drop the
 * token, close the dialog and notify the kit's delegate. request and requestFinished add the token
 * to each POST and read the JSON reply. A token error or a passed expiry time clears the token and
 * reports expiry instead of a failure.
 */
#include "platform/ui/OAuth2Kit.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/NavigationController.h"

namespace ui {

OAuth2Kit::OAuth2Kit(OAuth2Request request) : request_(std::move(request)) {}

bool OAuth2Kit::isAuthorizeExpired() const {
    // An expiry time of 0 means the token never expires.
    return isLoggedIn() && expiresAt_ > 0 && foundation::RunLoop::main().now() >= expiresAt_;
}

void OAuth2Kit::logOut() {
    accessToken_.clear();
    expiresAt_ = 0;
}

void OAuth2Kit::expire() {
    logOut();
    if (auto d = delegate_.lock()) d->kitAuthorizationExpired(*this);
}

void OAuth2Kit::logIn(ViewController& presenter, std::weak_ptr<OAuth2KitDelegate> delegate) {
    delegate_ = std::move(delegate);
    // An expired token is dropped and reported before the login goes ahead, so the delegate may
    // hear expiry and then the login result.
    if (isAuthorizeExpired()) expire();
    if (isLoggedIn()) {
        if (auto d = delegate_.lock()) d->kitAlreadyLoggedIn(*this);
        return;
    }
    auto dialog = std::make_shared<OAuth2Dialog>(request_);
    // The dialog holds the kit only weakly, and so does the cancel button, so neither keeps the
    // kit alive.
    dialog->setDelegate(std::weak_ptr<OAuth2DialogDelegate>(shared_from_this()));
    std::weak_ptr<OAuth2Kit> weak = weak_from_this();
    dialog->navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>("取消", BarButtonItemStyle::Bordered, [weak] {
            if (auto kit = weak.lock()) kit->close();
        }));
    auto nav = std::make_shared<NavigationController>(dialog);
    nav->setModalPresentationStyle(ModalPresentationStyle::FormSheet);
    // Only a weak reference is kept; the presented navigation controller owns the dialog.
    dialog_ = dialog;
    presenter.presentViewController(nav, true);
}

void OAuth2Kit::close() {
    if (auto dialog = dialog_.lock()) dialog->dismissViewController(true);
    dialog_.reset();
}

void OAuth2Kit::dialogDidAuthorize(OAuth2Dialog&, const std::string& accessToken, long expiresIn) {
    accessToken_ = accessToken;
    // expiresIn is in seconds from now: at 1000 with 3600 the token expires at 4600. A value of 0
    // or less means no expiry.
    expiresAt_ = expiresIn > 0 ? foundation::RunLoop::main().now() + expiresIn : 0;
    // Holds the kit across close() and the delegate call.
    auto keep = shared_from_this();
    close();
    if (auto d = delegate_.lock()) d->kitDidLogIn(*this);
}

void OAuth2Kit::dialogDidFail(OAuth2Dialog&, int code, const std::string& description) {
    auto keep = shared_from_this();
    close();
    if (auto d = delegate_.lock()) d->kitDidFailToLogIn(*this, code, description);
}

void OAuth2Kit::request(const std::string& url, const foundation::Dictionary& fields) {
    if (isAuthorizeExpired()) {
        expire();
        return;
    }
    if (!isLoggedIn()) {
        // Code 0 and a fixed message report a request made while logged out.
        if (auto d = delegate_.lock()) d->kitRequestDidFail(*this, 0, "not logged in");
        return;
    }
    auto http = net::HttpRequest::create(url);
    http->setMethod("POST");
    for (const auto& [name, value] : fields) http->addPostValue(name, value);
    // The token is sent as a POST field after the caller's fields.
    http->addPostValue("access_token", accessToken_);
    std::weak_ptr<OAuth2Kit> weak = weak_from_this();
    // One handler serves success and failure, passing the transport error message only when the
    // request did not succeed. A kit that is gone by then gets nothing.
    auto done = [weak](net::HttpRequest& r) {
        const auto& body = r.responseData();
        if (auto kit = weak.lock())
            kit->requestFinished(r.responseStatusCode(), std::string(body.begin(), body.end()),
                                 r.result().succeeded() ? "" : r.result().errorMessage);
    };
    http->setOnFinished(done);
    http->setOnFailed(done);
    http->start();
}

// The API's error reply names its code and message, under the OAuth 2 names
// or the networks' own; a token error is an expiry, whatever the status.
void OAuth2Kit::requestFinished(int status, const std::string& body, const std::string& error) {
    auto reply = foundation::json::parse(body, foundation::json::Mode::Lenient);
    const foundation::Value none;
    // A reply that is not a JSON object is read as a default value in its place.
    const foundation::Value& fields = reply && reply->isDictionary() ? *reply : none;
    const std::string errorName = fields["error"].isString() ? *fields["error"].string() : "";
    if (errorName == kExpiredTokenError) {
        expire();
        return;
    }
    const foundation::Value& code = fields["error_code"];
    // Any one of a transport error, an error_code or an error name counts as a failure, whatever
    // the HTTP status.
    const bool failed = !error.empty() || !code.isNull() || !errorName.empty();
    auto d = delegate_.lock();
    if (!d) return;
    if (!failed) {
        d->kitRequestDidLoad(*this, body);
        return;
    }
    std::string description = error;
    // Takes the first non-empty message among these keys, else the transport error. A 400 reply of
    // {"error":"invalid_request"} fails with code 400 and description "invalid_request".
    for (const char* key : {"error_msg", "error_description", "error"}) {
        if (fields[key].isString() && !fields[key].string()->empty()) {
            description = *fields[key].string();
            break;
        }
    }
    const int number = !code.isNull() ? static_cast<int>(code.intValue()) : status;
    d->kitRequestDidFail(*this, number, description);
}

}  // namespace ui
