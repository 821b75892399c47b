#pragma once
// The local stand-in of an OAuth 2 social-network kit (the Renren kit, the
// microblog engine): it shows the network's authorisation dialog in a
// navigation controller presented as a form sheet, keeps the access token it
// hands back in memory only, until it expires, and tells its delegate how
// the log-in ended. Signed in, it calls the network's API with the token.
//
//   auto kit = std::make_shared<ui::OAuth2Kit>(ui::OAuth2Request{authorize, appKey, redirect, {}});
//   kit->logIn(*screen, screen);              // delegate kept weakly
//   ... kitDidLogIn: kit->accessToken()
//   kit->request(apiUrl, {{"method", "status.set"}});   // kitRequestDidFail on an error
//
// A token past its lifetime, or one the network's API calls expired, is
// dropped and the delegate hears kitAuthorizationExpired; the next log-in
// shows the dialog again.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "platform/ui/OAuth2Dialog.h"

namespace ui {

class OAuth2Kit;

class OAuth2KitDelegate {
  public:
    virtual ~OAuth2KitDelegate() = default;
    virtual void kitDidLogIn(OAuth2Kit& kit) {}
    virtual void kitDidFailToLogIn(OAuth2Kit& kit, int code, const std::string& description) {}
    virtual void kitAlreadyLoggedIn(OAuth2Kit& kit) {}
    virtual void kitAuthorizationExpired(OAuth2Kit& kit) {}
    // `body` is the API's reply as received.
    virtual void kitRequestDidLoad(OAuth2Kit& kit, const std::string& body) {}
    // `code` is the API's error code, else the HTTP status, else 0 when no
    // reply came.
    virtual void kitRequestDidFail(OAuth2Kit& kit, int code, const std::string& description) {}
};

class OAuth2Kit : public OAuth2DialogDelegate, public std::enable_shared_from_this<OAuth2Kit> {
  public:
    explicit OAuth2Kit(OAuth2Request request);

    // The error an API reply gives for a token it no longer takes.
    static constexpr const char* kExpiredTokenError = "expired_token";

    bool isLoggedIn() const { return !accessToken_.empty(); }
    const std::string& accessToken() const { return accessToken_; }
    // Whether the token has outlived the lifetime it was given with (by the
    // run loop's clock).
    bool isAuthorizeExpired() const;
    void logOut();
    // Shows the dialog from `presenter`, unless logged in with a live token.
    void logIn(ViewController& presenter, std::weak_ptr<OAuth2KitDelegate> delegate);
    // Posts the fields and the access token to the network's API address;
    // the delegate of the last log-in hears how it went. Not logged in,
    // nothing is sent and the request fails with code 0.
    void request(const std::string& url, const foundation::Dictionary& fields);
    // The dialog on screen, or null.
    std::shared_ptr<OAuth2Dialog> dialog() const { return dialog_.lock(); }

    void dialogDidAuthorize(OAuth2Dialog& dialog, const std::string& accessToken,
                            long expiresIn) override;
    void dialogDidFail(OAuth2Dialog& dialog, int code, const std::string& description) override;

  private:
    void close();
    // Drops the token and tells the delegate.
    void expire();
    void requestFinished(int status, const std::string& body, const std::string& error);

    OAuth2Request request_;
    std::string accessToken_;
    // When the token expires on the run loop's clock; 0: never.
    double expiresAt_ = 0;
    std::weak_ptr<OAuth2KitDelegate> delegate_;
    std::weak_ptr<OAuth2Dialog> dialog_;
};

}  // namespace ui
