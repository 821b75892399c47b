#pragma once
// The scroll-to-top flag of a web view, which belongs to the scroll view the
// web view shows its page in (its first subview).

#include "platform/ui/WebView.h"

namespace UIWebViewScrollsToTop {

// Nothing happens when the first subview is missing or does not scroll.
void setScrollsToTop(ui::WebView& webView, bool scrollsToTop);
// False when the first subview is missing or does not scroll.
bool scrollsToTop(const ui::WebView& webView);

}  // namespace UIWebViewScrollsToTop
