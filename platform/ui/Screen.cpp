/*
 * Keeps one process-wide screen. Its bounds come from the recorded orientation, and its
 * application frame drops the status bar's 20 points while the bar shows. A change of the bar's
 * visibility is passed to the key window.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Window.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

// Portrait gives 768×1024, and landscape gives 1024×768.
Size Screen::sizeFor(InterfaceOrientation o) {
    return isPortrait(o) ? Size{kShortSide, kLongSide} : Size{kLongSide, kShortSide};
}

Rect Screen::bounds() const {
    return Rect({0, 0}, sizeFor(orientation_));
}

Rect Screen::applicationFrame() const {
    const Rect b = bounds();
    if (statusBarHidden_) return b;
    return Rect(0, kStatusBarHeight, b.width(), b.height() - kStatusBarHeight);
}

Rect Screen::statusBarFrame() const {
    if (statusBarHidden_) return {};
    return Rect(0, 0, bounds().width(), kStatusBarHeight);
}

void Screen::setStatusBarHidden(bool hidden, StatusBarAnimation animation) {
    // An unchanged value returns early, so the window is never told of a non-change.
    if (statusBarHidden_ == hidden) return;
    statusBarHidden_ = hidden;
    if (keyWindow_) keyWindow_->statusBarChanged(animation);
}

void Screen::reset() {
    orientation_ = InterfaceOrientation::Portrait;
    statusBarHidden_ = false;
    keyWindow_ = nullptr;
}

}  // namespace ui
