#pragma once
// The program itself (build/app/ztreader) as a child process in a display
// server of the test's own (Xvfb), driven through the X server as a person
// drives it: the pointer clicks into its window, the window manager's close
// request, signals; and what it shows read back from the X server.
//
// Every wait polls the child's observable state (its window, its files, its
// exit) and is bounded.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace programtest {

// A child process; killed and reaped when dropped while it still runs.
class ChildProcess {
  public:
    // Starts `argv[0]` (found on PATH) with the environment and, when given,
    // its standard output and error into `logPath`. Extra descriptors stay
    // open in the child.
    static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                               const std::map<std::string, std::string>& env,
                                               const std::string& logPath = {});
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    bool signal(int signalNumber) const;
    // The exit status once it has ended within `seconds`; nothing otherwise.
    std::optional<int> waitForExit(double seconds);
    bool running();

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    bool reaped_ = false;
};

// Polls `done` until it holds or `seconds` have passed.
bool waitFor(const std::function<bool()>& done, double seconds);

// A screen of pixels as 0xRRGGBB.
struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    // Pixels darker than mid-grey in the rectangle.
    int inkIn(int x0, int y0, int x1, int y1) const;
    // The share of near-white pixels in the rectangle, 0 to 1.
    double lightIn(int x0, int y0, int x1, int y1) const;
    // The rows from `fromY` up to `toY` (the last row when 0) are the same.
    bool sameRows(const Capture& other, int fromY, int toY = 0) const;
    // The pixels of the rectangle are the same.
    bool sameIn(const Capture& other, int x0, int y0, int x1, int y1) const;
    graphics::ImagePtr image() const;
};

// Where a window lies on the screen.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
};

// An Xvfb server of its own, and a client connection to it.
class VirtualDisplay {
  public:
    // Null (with the reason) when Xvfb cannot start. A screen of that size
    // with no window manager.
    static std::unique_ptr<VirtualDisplay> start(std::string& whyNot, int width = 1280,
                                                 int height = 1100);
    ~VirtualDisplay();

    // ":N", for DISPLAY.
    const std::string& name() const { return name_; }
    // The shown top-level window of that size, once there is one.
    bool waitForWindow(int width, int height, double seconds);
    // Until no window of that size is shown: the window of a program that
    // has just ended lingers until the server has seen it go.
    bool waitUntilNoWindow(int width, int height, double seconds);
    std::optional<Capture> capture();
    // The window found last, on the screen.
    std::optional<Placement> placement();
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // A left click at the point of the window.
    void click(int x, int y);
    // What a window manager sends when the user closes the window.
    void requestClose();

  private:
    VirtualDisplay() = default;
    unsigned long findWindow(int width, int height);
    bool refindWindow();

    std::unique_ptr<ChildProcess> server_;
    std::string name_;
    void* display_ = nullptr;
    unsigned long window_ = 0;
    int width_ = 0, height_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace programtest
