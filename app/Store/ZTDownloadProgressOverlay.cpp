/*
 * Connects the book downloader to the toolkit's progress overlay. install registers a factory
 * once. show puts a new overlay on the key window. setText updates the label and switches the
 * overlay between determinate and indeterminate depending on a "(N%)" in the text. hideAfterDelay
 * tags the overlay and hides it, and the tag reaches the downloader's callback through
 * hudWasHidden.
 */
#include "app/Store/ZTDownloadProgressOverlay.h"

#include <cstdlib>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

void ZTDownloadProgressOverlay::install() {
    // A function-local static is initialised once, so only the first call sets the factory.
    static const bool installed = [] {
        ZTBookDownloader::setOverlayFactory(
            [] { return std::make_shared<ZTDownloadProgressOverlay>(); });
        return true;
    }();
    (void)installed;
}

// Uses the last "(" and the last "%)". For example, "下载(42%)" yields "42" and then 42. Text such
// as "(4.2%)" or "(%)", or a ")" before the "(", gives no percentage.
std::optional<int> ZTDownloadProgressOverlay::percentIn(const std::string& text) {
    const auto open = text.rfind('(');
    const auto close = text.rfind("%)");
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) {
        return std::nullopt;
    }
    const std::string digits = text.substr(open + 1, close - open - 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::atoi(digits.c_str());
}

void ZTDownloadProgressOverlay::show(const std::string& text) {
    ui::Window* window = ui::Screen::main().keyWindow();
    // Without a key window nothing is shown and overlay_ is left as it was.
    if (!window) return;
    overlay_ = std::make_shared<ui::ProgressOverlay>(*window);
    // Being the delegate is what routes the hide back to hudWasHidden.
    overlay_->setDelegate(shared_from_this());
    window->addSubview(overlay_);
    // The text, and so the mode, is set before showing, so the overlay first appears already
    // labelled.
    setText(text);
    overlay_->show(true);
}

void ZTDownloadProgressOverlay::setText(const std::string& text) {
    if (!overlay_) return;
    overlay_->setLabelText(text);
    if (auto percent = percentIn(text)) {
        overlay_->setMode(ui::ProgressOverlayMode::Determinate);
        overlay_->setProgress(static_cast<float>(*percent) / 100.0f);
    } else if (overlay_->mode() == ui::ProgressOverlayMode::Determinate) {
        overlay_->setMode(ui::ProgressOverlayMode::Indeterminate);
    }
}

void ZTDownloadProgressOverlay::hideAfterDelay(double delay, int tag) {
    if (!overlay_) {
        // No window to show on: the downloader still hears that it has hidden.
        std::weak_ptr<ZTDownloadProgressOverlay> weak = shared_from_this();
        // The weak capture lets the callback be skipped if this overlay is gone by the time the
        // delay runs.
        foundation::RunLoop::main().performAfterDelay(shared_from_this(), delay, [weak, tag] {
            if (auto self = weak.lock(); self && self->callback_) self->callback_(tag);
        });
        return;
    }
    overlay_->setTag(tag);
    overlay_->hide(true, delay);
}

void ZTDownloadProgressOverlay::hudWasHidden(ui::ProgressOverlay& overlay) {
    overlay.removeFromSuperview();
    // Holding self keeps this object alive while its own callback runs, even if the callback drops
    // the last other reference.
    auto self = shared_from_this();
    if (callback_) callback_(overlay.tag());
}
