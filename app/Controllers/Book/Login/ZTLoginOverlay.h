#pragma once
// The progress overlay and the alerts that every sign-in screen shows the
// same way: "登录中..." or "注册中..." 70 points above the middle of the key
// window, a tick when done, and a failure alert with one "确定" button.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ProgressOverlay.h"

namespace ZTLoginOverlay {

// Seconds the finished overlay stays before the screen closes.
inline constexpr double kDoneWait = 1.0;
// Tags the screens give their overlays.
inline constexpr int kFailedTag = 1000;
inline constexpr int kSignedInTag = 2222;

// A shown overlay over the key window (null without one). Touches reach the
// views beneath unless `takesTouches`.
std::shared_ptr<ui::ProgressOverlay> show(const std::string& text, bool takesTouches,
                                          std::weak_ptr<ui::ProgressOverlayDelegate> delegate);

// Shows the tick image with the text.
void showDone(ui::ProgressOverlay& overlay, const std::string& text);

// After the wait, on the main thread: `then` (the screen closes and tells
// its delegate), then the overlay hides. Nothing when `owner` has gone.
void finishAfterWait(const std::shared_ptr<ui::ProgressOverlay>& overlay, std::weak_ptr<void> owner,
                     std::function<void()> then);

// A sign-in the service refused: the overlay (tagged as failed) hides at
// once and the alert "登录失败" says so.
void signInFailed(const std::shared_ptr<ui::ProgressOverlay>& overlay);

// An alert with the title, the message and a "确定" button.
void alert(const std::string& title, const std::string& message);

// What an overlay's delegate does once it has hidden: off the window.
void dropHidden(ui::ProgressOverlay& overlay, std::shared_ptr<ui::ProgressOverlay>& held);

}  // namespace ZTLoginOverlay
