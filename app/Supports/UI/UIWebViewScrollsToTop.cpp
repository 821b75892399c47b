/*
 * Forwards the scroll-to-top flag to the web view's first subview. pageScrollView finds that
 * subview with a dynamic_cast, so a first subview that is not a ui::ScrollView counts as absent.
 */
#include "app/Supports/UI/UIWebViewScrollsToTop.h"

#include "platform/ui/ScrollView.h"

namespace UIWebViewScrollsToTop {

namespace {

ui::ScrollView* pageScrollView(const ui::WebView& webView) {
    const auto& subviews = webView.subviews();
    if (subviews.empty()) return nullptr;
    return dynamic_cast<ui::ScrollView*>(subviews.front().get());
}

}  // namespace

void setScrollsToTop(ui::WebView& webView, bool scrollsToTop) {
    if (auto* scroll = pageScrollView(webView)) scroll->setScrollsToTop(scrollsToTop);
}

bool scrollsToTop(const ui::WebView& webView) {
    const ui::ScrollView* scroll = pageScrollView(webView);
    return scroll && scroll->scrollsToTop();
}

}  // namespace UIWebViewScrollsToTop
