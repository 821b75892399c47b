#pragma once
// Runs a window without a display, for tests: the main run loop on a manual
// clock, synthetic touches (taps, swipes with one or two fingers, long
// presses, drags), typing, rotation, and the window drawn to an image.
//
//   auto window = std::make_shared<ui::Window>();
//   host::HeadlessHost host(window);
//   host.tap({384, 500});
//   host.swipe({600, 500}, {200, 500}, 2);
//   host.scrollWheel({384, 500}, {0, -2});   // two steps down
//   host.pressKey(ui::Key::Right);
//   host.advance(0.5);                       // timers and animations move on
//   host.writePng("/tmp/screen.png");

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/graphics/Image.h"
#include "platform/host/WindowRenderer.h"
#include "platform/ui/Window.h"

namespace host {

class HeadlessHost {
  public:
    // Distance between the fingers of a multi-finger gesture, across its path.
    static constexpr ui::Float kFingerSpacing = 40;

    // Uses the main run loop's manual clock, or gives it one.
    explicit HeadlessHost(std::shared_ptr<ui::Window> window);

    ui::Window& window() { return *window_; }
    const std::shared_ptr<foundation::ManualClock>& clock() const { return clock_; }
    double now() const;

    // Lets `seconds` pass on the clock, firing timers and ending animations
    // in order, then lays the window out.
    void advance(double seconds);
    // Runs what is due now.
    void runPending() { advance(0); }

    // --- Touches, in window coordinates ---
    void touchesDown(const std::vector<ui::Point>& points);
    void touchesMove(const std::vector<ui::Point>& points);
    void touchesUp(const std::vector<ui::Point>& points);
    void touchesCancel();
    void tap(ui::Point at, int fingers = 1, int taps = 1);
    // A quick stroke of `fingers` fingers, side by side across the path.
    void swipe(ui::Point from, ui::Point to, int fingers = 1, double duration = 0.2, int steps = 8);
    // Held still, then lifted.
    void longPress(ui::Point at, double duration = 1.0);
    // Held for `hold` seconds (0: at once), moved in steps, then lifted.
    void drag(ui::Point from, ui::Point to, double duration = 0.5, int steps = 10, double hold = 0);

    // --- Mouse wheel, keyboard and rotation ---
    // Wheel steps over a point (ui::Window::sendScrollWheel); false when no
    // scroll view there takes them.
    bool scrollWheel(ui::Point at, ui::Point steps);
    // False when nothing takes the key.
    bool pressKey(ui::Key key);
    void typeText(const std::string& text);
    void pressBackspace();
    bool rotate(ui::InterfaceOrientation orientation, bool animated = true);

    // --- Output ---
    graphics::ImagePtr render(double scale = 1);
    bool writePng(const std::string& path, double scale = 1);

  private:
    std::vector<ui::TouchInput> inputs(const std::vector<ui::Point>& points) const;
    std::vector<ui::Point> fingers(ui::Point at, int count, ui::Point direction) const;
    void layout();

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<foundation::ManualClock> clock_;
    WindowRenderer renderer_;
    int nextTouchId_ = 1;
    int firstId_ = 1;
};

}  // namespace host
