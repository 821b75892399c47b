#pragma once
// The authorisation dialog of an OAuth 2 social network kit: the network's
// authorisation page in a web view, asking for an access token with the
// implicit grant. The token is taken only from the redirect to the kit's own
// redirect address that carries the state this dialog sent; everything else
// loads as a page.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace ui {

class OAuth2Dialog;

class OAuth2DialogDelegate {
  public:
    virtual ~OAuth2DialogDelegate() = default;
    virtual void dialogDidAuthorize(OAuth2Dialog& dialog, const std::string& accessToken,
                                    long expiresIn) {}
    // `code` is the network's error, or 0 for a page that did not load.
    virtual void dialogDidFail(OAuth2Dialog& dialog, int code, const std::string& description) {}
};

struct OAuth2Request {
    // The authorisation page (scheme, host and path).
    std::string authorizeUrl;
    std::string clientId;
    std::string redirectUri;
    std::vector<std::string> scope;
};

class OAuth2Dialog : public ViewController, public WebViewDelegate {
  public:
    explicit OAuth2Dialog(OAuth2Request request);

    void setDelegate(std::weak_ptr<OAuth2DialogDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The address the web view starts from (with a fresh state).
    std::string startUrl();
    const std::shared_ptr<WebView>& webView() const { return webView_; }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) override { return true; }

    bool webViewShouldStartLoad(WebView& webView, const std::string& url,
                                WebViewNavigationType type) override;
    void webViewDidFailLoad(WebView& webView, const std::string& error) override;

  private:
    bool isRedirect(const std::string& url) const;

    OAuth2Request request_;
    std::string state_;
    std::shared_ptr<WebView> webView_;
    std::weak_ptr<OAuth2DialogDelegate> delegate_;
    bool finished_ = false;
};

}  // namespace ui
