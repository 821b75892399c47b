/*
 * Shared overlay helpers for the sign-in screens. show puts a progress overlay on the key window,
 * showDone switches it to the tick, and finishAfterWait runs the screen's closing step after
 * kDoneWait seconds on the main run loop, then hides the overlay. dropHidden takes a hidden
 * overlay off the window and out of the screen's pointer. signInFailed and alert cover the refusal
 * path with a one-button alert.
 */
#include "app/Controllers/Book/Login/ZTLoginOverlay.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ZTLoginOverlay {

namespace {

constexpr ui::Float kAboveMiddle = -70;

}  // namespace

std::shared_ptr<ui::ProgressOverlay> show(const std::string& text, bool takesTouches,
                                          std::weak_ptr<ui::ProgressOverlayDelegate> delegate) {
    ui::Window* window = ui::Screen::main().keyWindow();
    // Without a key window the caller gets null, and finishAfterWait and signInFailed both accept
    // a null overlay.
    if (!window) return nullptr;
    auto overlay = std::make_shared<ui::ProgressOverlay>(*window);
    // The overlay is added to the window before it is shown, so the window holds it alongside the
    // pointer returned to the screen.
    window->addSubview(overlay);
    overlay->setDelegate(std::move(delegate));
    overlay->setLabelText(text);
    overlay->setYOffset(kAboveMiddle);
    overlay->setUserInteractionEnabled(takesTouches);
    overlay->show(true);
    return overlay;
}

void showDone(ui::ProgressOverlay& overlay, const std::string& text) {
    overlay.setCustomView(
        std::make_shared<ui::ImageView>(graphics::ImageLibrary::imageNamed("DoneTick.png")));
    overlay.setMode(ui::ProgressOverlayMode::CustomView);
    overlay.setLabelText(text);
}

// The wait is a delayed call on the run loop's clock rather than a sleeping
// worker thread: the same second passes, and the screen's work stays on the
// main thread where it belongs.
void finishAfterWait(const std::shared_ptr<ui::ProgressOverlay>& overlay, std::weak_ptr<void> owner,
                     std::function<void()> then) {
    if (!overlay) return;
    foundation::RunLoop::main().performAfterDelay(
        overlay, kDoneWait, [weak = std::weak_ptr<ui::ProgressOverlay>(overlay), owner, then] {
            // If the owner has gone, then would act on a destroyed screen, so nothing runs, not
            // even the hide.
            if (owner.expired()) return;
            // The overlay is locked before then runs, so it survives then even if then drops the
            // screen's own pointer to it.
            auto keep = weak.lock();
            if (then) then();
            if (keep) keep->hide(true);
        });
}

void alert(const std::string& title, const std::string& message) {
    auto box = std::make_shared<ui::AlertView>(title, message,
                                               std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
    box->show();
}

void signInFailed(const std::shared_ptr<ui::ProgressOverlay>& overlay) {
    if (overlay) {
        // The failed tag is set before the hide, so anything that reads the tag when the overlay
        // hides sees kFailedTag rather than kSignedInTag.
        overlay->setTag(kFailedTag);
        // The hide is not animated (false), unlike the animated hide in finishAfterWait.
        overlay->hide(false);
    }
    alert("登录失败", "邮箱或密码错误，请重试");
}

void dropHidden(ui::ProgressOverlay& overlay, std::shared_ptr<ui::ProgressOverlay>& held) {
    // The delegate is cleared first, so the removed overlay sends the screen no further callbacks.
    overlay.setDelegate({});
    overlay.removeFromSuperview();
    // Only a held pointer to this same overlay is reset; a newer overlay the screen holds is left
    // alone.
    if (held.get() == &overlay) held.reset();
}

}  // namespace ZTLoginOverlay
