/*
 * Loads the picture for url_ on a detached thread once the view is in a window, then passes the
 * result back to the main loop, where finishLoading sets it and tells the delegate its size.
 * loading_ blocks a second load while one runs, and an image already set blocks any load.
 */
#include "platform/ui/LazyImageView.h"

#include <cstdio>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"

namespace ui {

LazyImageView::LazyImageView(const Rect& frame) : ImageView(frame) {}

void LazyImageView::setUrl(std::string url) {
    url_ = std::move(url);
    if (window()) startLoading();
}

std::string LazyImageView::filePathForUrl(const std::string& url) {
    static constexpr std::string_view kFileScheme = "file://";
    if (url.starts_with(kFileScheme)) {
        std::string path = url.substr(kFileScheme.size());
        // "file://localhost/path" names the same file as "file:///path".
        if (path.starts_with("localhost/")) path.erase(0, 9);
        // Only absolute paths are accepted; anything else gives an empty string, which
        // startLoading treats as not a file.
        return path.starts_with("/") ? path : std::string();
    }
    return url.starts_with("/") ? url : std::string();
}

void LazyImageView::didMoveToWindow() {
    if (window()) startLoading();
}

void LazyImageView::startLoading() {
    if (image() || loading_ || url_.empty()) return;
    const std::string path = filePathForUrl(url_);
    if (path.empty()) {
        foundation::logWarning("LazyImageView: not a file address, not loaded: %s", url_.c_str());
        return;
    }
    loading_ = true;
    std::weak_ptr<View> weak = weak_from_this();
    // The worker carries a copy of the address so finishLoading can tell whether it still matches
    // url_.
    const std::string url = url_;
    const bool started = foundation::detachNewThread(
        [weak, url, path] {
            graphics::ImagePtr picture = graphics::Image::fromFile(path);
            foundation::RunLoop::performOnMain(
                [weak, url, picture] {
                    if (auto view = std::dynamic_pointer_cast<LazyImageView>(weak.lock()))
                        view->finishLoading(url, picture);
                },
                false);
        },
        "lazy-image");
    // If no thread started, the flag is cleared so a later move into a window can try again.
    if (!started) loading_ = false;
}

void LazyImageView::finishLoading(const std::string& url, graphics::ImagePtr picture) {
    loading_ = false;
    // The address changed while the old picture was loading.
    if (url != url_ || image()) return;
    if (!picture) {
        foundation::logWarning("LazyImageView: cannot read the picture %s", url.c_str());
        return;
    }
    setImage(picture);
    if (auto delegate = delegate_.lock()) delegate->lazyImageView(*this, picture->size());
}

}  // namespace ui
