#pragma once
// The stand-in of the platform's web view: it fetches pages over HTTP
// itself and shows their text. Every address it is about to load, the
// first one and each redirect, goes to the delegate first, which may
// refuse it (then the load ends with a failure). Only http and https are
// fetched. Fetching runs on a worker thread; the delegate hears everything
// on the main thread.
//
//   web->setDelegate(screen);                       // weak
//   web->loadRequest("http://127.0.0.1:8080/cgi-bin/authorize?oauth_token=…");

#include <atomic>
#include <memory>
#include <string>

#include "platform/ui/TextView.h"
#include "platform/ui/WebPageFetcher.h"

namespace ui {

class WebView;

enum class WebViewNavigationType {
    LinkClicked,
    FormSubmitted,
    BackForward,
    Reload,
    FormResubmitted,
    Other
};

class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoad(WebView& webView, const std::string& url,
                                        WebViewNavigationType type) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    virtual void webViewDidFailLoad(WebView& webView, const std::string& error) {}
};

class WebView : public View {
  public:
    static constexpr int kMaximumRedirects = 10;

    explicit WebView(const Rect& frame = {});
    ~WebView() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    // Where pages come from: libcurl unless set (tests give a recording one).
    void setFetcher(std::shared_ptr<WebPageFetcher> fetcher) { fetcher_ = std::move(fetcher); }

    void loadRequest(const std::string& url);
    // Loads the page again from its address.
    void reload();
    // Ends a load in progress; nothing more is reported for it.
    void stopLoading();
    bool isLoading() const { return loading_; }

    // The address of the page shown (after redirects), its title and text.
    const std::string& url() const { return url_; }
    const std::string& pageTitle() const { return title_; }
    const std::string& pageText() const { return text_; }
    int statusCode() const { return status_; }

    void layoutSubviews() override;
    std::string typeName() const override { return "WebView"; }
    std::string inspectText() const override { return text_; }

  private:
    void fetchHop(const std::string& url, int redirects);
    void arrived(const std::string& url, int redirects, const WebResponse& response);
    void fail(const std::string& error);

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<WebPageFetcher> fetcher_;
    std::shared_ptr<TextView> textView_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    unsigned generation_ = 0;
    bool loading_ = false;
    std::string url_;
    std::string title_;
    std::string text_;
    int status_ = 0;
};

}  // namespace ui
