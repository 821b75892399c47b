#pragma once
// A web page for a book's web address, with a bar to go back. Addresses on
// the App Store's web host are handed to the desktop instead of loaded
// in place. Nothing opens it in this system; the reader's dormant
// `openCommanded` would.

#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

class ZTBookWebC : public ui::ViewController, public ui::WebViewDelegate {
  public:
    static std::shared_ptr<ZTBookWebC> initWithURL(const std::string& url);
    explicit ZTBookWebC(std::string url);

    // The App Store's web host (a setting).
    static const std::string& appStoreHost();
    static void setAppStoreHost(std::string host);
    // The host part of an address, lower-cased; "" when it has none.
    static std::string hostOf(const std::string& url);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void onBack();
    bool webViewShouldStartLoad(ui::WebView& webView, const std::string& url,
                                ui::WebViewNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView&) override {}

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }

  private:
    std::string url_;
    std::shared_ptr<ui::WebView> webView_;
};
