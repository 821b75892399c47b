#pragma once
// The tablet's screen: 768 × 1024 points in portrait, 1024 × 768 in
// landscape, scale 1; the interface orientation and the 20-point status bar
// that the application frame leaves out. The window stays upright on the
// desktop, so the bounds follow the orientation. Main thread only.

#include <functional>

#include "platform/ui/Orientation.h"
#include "platform/ui/Types.h"

namespace ui {

class Window;

enum class StatusBarAnimation { None, Fade, Slide };

class Screen {
  public:
    static Screen& main();

    static constexpr Float kShortSide = 768;
    static constexpr Float kLongSide = 1024;
    static constexpr Float kStatusBarHeight = 20;
    static constexpr double kStatusBarAnimationDuration = 0.35;

    static Size sizeFor(InterfaceOrientation orientation);
    // The screen's bounds in the current orientation.
    Rect bounds() const;
    double scale() const { return 1; }
    // The bounds less the status bar when it is shown.
    Rect applicationFrame() const;
    Rect statusBarFrame() const;

    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    // The window rotates through Window::rotateTo; this only records it.
    void setInterfaceOrientation(InterfaceOrientation o) { orientation_ = o; }

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, StatusBarAnimation animation = StatusBarAnimation::None);

    // The window shown to the user (the last one made key).
    Window* keyWindow() const { return keyWindow_; }
    void setKeyWindow(Window* window) { keyWindow_ = window; }

    // Back to portrait with the status bar shown and no key window. For tests.
    void reset();

  private:
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool statusBarHidden_ = false;
    Window* keyWindow_ = nullptr;
};

}  // namespace ui
