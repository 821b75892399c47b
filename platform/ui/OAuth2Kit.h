#pragma once
// The local stand-in of an OAuth 2 social-network kit (the Renren kit, the
// microblog engine): it shows the network's authorisation dialog in a
// navigation controller presented as a form sheet, keeps the access token it
// hands back in memory only, and tells its delegate how the log-in ended.
//
//   auto kit = std::make_shared<ui::OAuth2Kit>(ui::OAuth2Request{authorize, appKey, redirect, {}});
//   kit->logIn(*screen, screen);              // delegate kept weakly
//   ... kitDidLogIn: kit->accessToken()

#include <memory>
#include <string>

#include "platform/ui/OAuth2Dialog.h"

namespace ui {

class OAuth2Kit;

class OAuth2KitDelegate {
  public:
    virtual ~OAuth2KitDelegate() = default;
    virtual void kitDidLogIn(OAuth2Kit& kit) {}
    virtual void kitDidFailToLogIn(OAuth2Kit& kit, int code, const std::string& description) {}
    virtual void kitAlreadyLoggedIn(OAuth2Kit& kit) {}
};

class OAuth2Kit : public OAuth2DialogDelegate, public std::enable_shared_from_this<OAuth2Kit> {
  public:
    explicit OAuth2Kit(OAuth2Request request);

    bool isLoggedIn() const { return !accessToken_.empty(); }
    const std::string& accessToken() const { return accessToken_; }
    void logOut() { accessToken_.clear(); }
    // Shows the dialog from `presenter`, unless already logged in.
    void logIn(ViewController& presenter, std::weak_ptr<OAuth2KitDelegate> delegate);
    // The dialog on screen, or null.
    std::shared_ptr<OAuth2Dialog> dialog() const { return dialog_.lock(); }

    void dialogDidAuthorize(OAuth2Dialog& dialog, const std::string& accessToken,
                            long expiresIn) override;
    void dialogDidFail(OAuth2Dialog& dialog, int code, const std::string& description) override;

  private:
    void close();

    OAuth2Request request_;
    std::string accessToken_;
    std::weak_ptr<OAuth2KitDelegate> delegate_;
    std::weak_ptr<OAuth2Dialog> dialog_;
};

}  // namespace ui
