#pragma once
// Tencent Weibo sign-in with OAuth 1.0a: a request token, the network's
// authorisation page in the screen's web view, then the exchange of the
// verifier for an access token, which goes to the service. The verifier is
// taken only from the callback address and only for the request token this
// screen asked for.

#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Book/Login/ZTOALoginBaseController.h"
#include "platform/net/OAuth1Client.h"
#include "platform/ui/WebView.h"

class ZTLoginQQViewController : public ZTOALoginBaseController, public ui::WebViewDelegate {
  public:
    // The service's callback page on the conversion host.
    static constexpr const char* kCallbackPath = "/static/qq/callback.php";

    // Loads the interface file "ZTLoginQQViewController".
    ZTLoginQQViewController();
    ~ZTLoginQQViewController() override;

    // The value of `key` in a query ("a=1&b=2"): the first part of exactly
    // two pieces whose name is the key.
    static std::optional<std::string> valueForKey(const std::string& key, const std::string& query);
    static std::string callbackUrl();

    // The kit (tests give one of their own before the view loads).
    void setClient(std::shared_ptr<net::OAuth1Client> client) { client_ = std::move(client); }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) override { return true; }
    void doneButtonPressed() { backButtonPressed(); }

    void getRequestToken();
    void loadWebView(const std::string& query);
    bool webViewShouldStartLoad(ui::WebView& webView, const std::string& url,
                                ui::WebViewNavigationType type) override;

    void setWebView(std::shared_ptr<ui::WebView> view) { webView_ = std::move(view); }
    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    const std::string& requestTokenKey() const { return requestTokenKey_; }

  private:
    void exchange(const std::string& verifier);

    std::shared_ptr<ui::WebView> webView_;
    std::shared_ptr<net::OAuth1Client> client_;
    std::string requestTokenKey_;
    std::string requestTokenSecret_;
    bool exchanging_ = false;
};
