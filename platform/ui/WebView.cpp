/*
 * Runs a load as a chain of hops. loadRequest asks the delegate and checks the scheme, then calls
 * fetchHop. fetchHop runs the fetcher on a detached thread and posts the response to the main run
 * loop. arrived either follows a redirect with another fetchHop, after asking the delegate again,
 * or shows the page text and reports the finish. `generation_` and `cancel_` tie each response to
 * the load that started it: stopLoading bumps the generation and raises the old flag, so late
 * responses are dropped. fail ends any load and tells the delegate.
 */
#include "platform/ui/WebView.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "platform/ui/HtmlText.h"

namespace ui {

namespace {

bool isFetchable(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::string s(scheme);
        if (url.size() < s.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

// Only these statuses count as redirects; others, such as 300 or 304, are shown as pages.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

WebView::WebView(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::white());
    textView_ = std::make_shared<TextView>(Rect({0, 0}, frame.size));
    textView_->setEditable(false);
    textView_->setFont(graphics::Font::systemFont(16));
    textView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(textView_);
}

WebView::~WebView() {
    // Aborts a transfer still running on a worker; its posted callback then finds the weak pointer
    // expired.
    if (cancel_) *cancel_ = true;
}

void WebView::layoutSubviews() {
    textView_->setFrame(bounds());
}

void WebView::loadRequest(const std::string& url) {
    // Stopping first means the previous load's responses are dropped even when the delegate
    // refuses this address.
    stopLoading();
    // Holds the view for the rest of the method, so a delegate callback that releases it cannot
    // destroy it mid-call.
    auto keep = shared();
    if (auto d = delegate();
        d && !d->webViewShouldStartLoad(*this, url, WebViewNavigationType::Other))
        return;
    if (!isFetchable(url)) {
        foundation::logWarning("ui: the web view fetches only http and https addresses");
        loading_ = true;
        fail("unsupported URL");
        return;
    }
    loading_ = true;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
    fetchHop(url, 0);
}

void WebView::reload() {
    // Reloads `url_`, the last page shown after redirects; does nothing until a load has finished.
    if (!url_.empty()) loadRequest(url_);
}

void WebView::stopLoading() {
    // Every response already posted for an earlier hop now carries an older generation and is
    // ignored in the callback.
    ++generation_;
    if (cancel_) *cancel_ = true;
    cancel_.reset();
    loading_ = false;
}

void WebView::fetchHop(const std::string& url, int redirects) {
    // The fetcher is captured by value, so replacing it with setFetcher during a load does not
    // free it under the worker.
    auto fetcher = fetcher_ ? fetcher_ : WebPageFetcher::curl();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    auto cancel = cancel_;
    const unsigned generation = generation_;
    // The worker keeps only a weak pointer, so a pending load never keeps the view alive.
    std::weak_ptr<View> weak = weak_from_this();
    const bool started = foundation::detachNewThread(
        [fetcher, cancel, url, redirects, generation, weak] {
            WebResponse response = fetcher->fetch(url, *cancel);
            foundation::RunLoop::performOnMain(
                [weak, url, redirects, generation, response = std::move(response)] {
                    auto self = std::static_pointer_cast<WebView>(weak.lock());
                    // Drops the response if the view is gone, a newer load has started, or the
                    // load was stopped.
                    if (self && self->generation_ == generation && self->loading_)
                        self->arrived(url, redirects, response);
                },
                false);
        },
        "web view");
    // When no thread starts, the failure is reported before loadRequest returns.
    if (!started) fail("no thread for the load");
}

void WebView::arrived(const std::string& url, int redirects, const WebResponse& response) {
    auto keep = shared();
    // Transport errors, cancellation included, end the load; HTTP error statuses are shown like
    // any page.
    if (!response.error.empty()) {
        fail(response.error);
        return;
    }
    // A redirect status without a target falls through and is shown as a page.
    if (isRedirect(response.status) && !response.redirect.empty()) {
        // `redirects` counts hops already followed: the first fetch has 0, so ten redirects are
        // followed and the eleventh fails.
        if (redirects >= kMaximumRedirects) {
            fail("too many redirects");
            return;
        }
        // Snapshot to detect whether the delegate called loadRequest or stopLoading from inside
        // its callback.
        const unsigned generation = generation_;
        auto d = delegate();
        if (d &&
            !d->webViewShouldStartLoad(*this, response.redirect, WebViewNavigationType::Other)) {
            // Fails only if the delegate started nothing else; a new load of its own must not get
            // this failure.
            if (generation_ == generation) fail("frame load interrupted");
            return;
        }
        if (generation_ != generation) return;  // the delegate started another load
        if (!isFetchable(response.redirect)) {
            fail("unsupported URL");
            return;
        }
        fetchHop(response.redirect, redirects + 1);
        return;
    }
    loading_ = false;
    cancel_.reset();
    // The address kept is the final hop's, not the one first requested.
    url_ = url;
    status_ = response.status;
    title_ = HtmlText::title(response.body);
    text_ = HtmlText::plainText(response.body);
    textView_->setText(text_);
    // A new page always starts scrolled to its top.
    textView_->setContentOffset({0, 0});
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::fail(const std::string& error) {
    loading_ = false;
    cancel_.reset();
    if (auto d = delegate()) d->webViewDidFailLoad(*this, error);
}

}  // namespace ui
