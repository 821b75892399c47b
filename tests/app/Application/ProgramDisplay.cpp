/*
 * Starts and watches child processes, runs a private Xvfb server, and reads a program's window
 * back from it for tests. ChildProcess::start forks with a merged environment and optional log,
 * and waitFor polls a predicate every 20 ms until a deadline; ChildProcess::waitForExit and the
 * window waits run through waitFor. VirtualDisplay::start launches Xvfb as a ChildProcess, learns
 * its display number through a pipe and opens an Xlib connection. waitForWindow stores the size
 * and handle of a matching top-level window, and refindWindow revalidates that handle before every
 * capture, placement, click and close request. Capture holds pixels as 0xRRGGBB with threshold
 * counts and rectangle comparisons.
 */
#include "tests/app/Application/ProgramDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

// The parent's environment, copied by ChildProcess::start as the base for the child's.
extern char** environ;

namespace programtest {

namespace {

using Clock = std::chrono::steady_clock;

// The header keeps the connection as void*, so Xlib types stay out of it; every use casts back
// here.
Display* asDisplay(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

// --- Child processes ---

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  const std::map<std::string, std::string>& env,
                                                  const std::string& logPath) {
    // Parent variables go in first and `env` overwrites them; the map keeps one value per key and
    // sorts by key, and entries without '=' are dropped.
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : env) merged[key] = value;
    std::vector<std::string> envStrings;
    for (const auto& [key, value] : merged) envStrings.push_back(key + "=" + value);
    std::vector<char*> envp, args;
    // These pointers point into envStrings and argStrings, which live until start returns, past
    // the fork and exec.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // execvpe wants non-const char*, so argv is copied into strings it may point into.
    std::vector<std::string> argStrings = argv;
    for (auto& s : argStrings) args.push_back(s.data());
    args.push_back(nullptr);

    // Opened before fork so the child only needs async-signal-safe dup2; O_APPEND lets restarts
    // share one log, and O_CLOEXEC is cleared on the dup2 copies only.
    const int out = ::open(logPath.empty() ? "/dev/null" : logPath.c_str(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) return nullptr;
    // Taken before fork so the child can tell whether its parent died before the death signal was
    // armed.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls here: the test has threads.
        // A child outlives no test, even one that crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent ended between fork and prctl, no SIGKILL will ever come, so the child
        // leaves at once.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    // The log descriptor is closed in the parent whether or not fork succeeded.
    if (pid < 0) return nullptr;
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

// A blocking waitpid after SIGKILL, so no zombie stays behind when the owner drops a running
// child.
ChildProcess::~ChildProcess() {
    if (reaped_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

// After reaping the pid may belong to another process, so no signal is sent.
bool ChildProcess::signal(int signalNumber) const {
    return !reaped_ && ::kill(pid_, signalNumber) == 0;
}

// A child already reaped, by running() or an earlier wait, yields nothing, because its status was
// not kept.
std::optional<int> ChildProcess::waitForExit(double seconds) {
    if (reaped_) return std::nullopt;
    std::optional<int> result;
    waitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
            reaped_ = true;
            // A shell-style code: the exit status, or 128 plus the signal number, so a SIGKILL
            // death gives 137.
            result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        seconds);
    return result;
}

bool ChildProcess::running() {
    if (reaped_) return false;
    int status = 0;
    // Reaps the child when it has ended; the status is discarded.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
    return !reaped_;
}

// done is checked before the deadline, so even zero seconds gives one look; false only when the
// deadline passes with done still false.
bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() >= end) return false;
        // Between two looks at the child's state, not a wait for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// --- Captures ---

int Capture::inkIn(int x0, int y0, int x1, int y1) const {
    // Bounds are clipped to the capture. A pixel counts when R+G+B is below 384: 0x7f7f7f (sum
    // 381) counts, 0x808080 (sum 384) does not.
    int ink = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const std::uint32_t p = at(x, y);
            ink += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 3 * 128;
        }
    return ink;
}

double Capture::lightIn(int x0, int y0, int x1, int y1) const {
    int light = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const std::uint32_t p = at(x, y);
            ++all;
            // Near-white means every channel above 215, so a pixel with one low channel does not
            // count.
            light += std::min({(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff}) > 215;
        }
    // An empty or off-screen rectangle gives 0 instead of dividing by zero.
    return all ? static_cast<double>(light) / all : 0;
}

bool Capture::sameRows(const Capture& other, int fromY, int toY) const {
    // Any toY of zero or below means through the last row.
    return sameIn(other, 0, fromY, width, toY > 0 ? toY : height);
}

bool Capture::sameIn(const Capture& other, int x0, int y0, int x1, int y1) const {
    // Captures of different sizes never compare equal, whatever the rectangle.
    if (width != other.width || height != other.height) return false;
    x0 = std::max(0, x0), x1 = std::min(width, x1);
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
        const auto row = pixels.begin() + y * width;
        // Each row compares only its x0..x1 slice; an empty horizontal range compares nothing.
        if (x0 < x1 && !std::equal(row + x0, row + x1, other.pixels.begin() + y * width + x0))
            return false;
    }
    return true;
}

graphics::ImagePtr Capture::image() const {
    // ARGB32 stores each pixel as a native 32-bit word, so 0xRRGGBB with alpha 0xff goes straight
    // in; rows are addressed by stride, which may exceed width*4.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) row[x] = 0xff000000u | at(x, y);
    }
    // Direct writes are bracketed by flush and mark_dirty so cairo sees the new pixels.
    cairo_surface_mark_dirty(surface);
    auto image = graphics::Image::fromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

// --- The display ---

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(std::string& whyNot, int width, int height) {
    // Xvfb writes the display number to the write end; the read end is close-on-exec so Xvfb does
    // not inherit it.
    int fds[2];
    if (::pipe(fds) != 0) {
        whyNot = "no pipe";
        return nullptr;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay());
    // Xvfb picks a free display number and writes it to the descriptor once
    // it accepts clients.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    display->screenWidth_ = width;
    display->screenHeight_ = height;
    display->server_ = ChildProcess::start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
        {});
    ::close(fds[1]);
    if (!display->server_) {
        ::close(fds[0]);
        whyNot = "Xvfb is not installed";
        return nullptr;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads until a newline; each poll waits up to 20 s, and a timeout, error or end-of-file ends
    // the loop. A reply of "99\n" gives the name ":99".
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
        char buffer[16];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        whyNot = "Xvfb did not start";
        return nullptr;
    }
    display->name_ = ":" + number.substr(0, number.find('\n'));
    // Windows come and go between two requests; an error about one that
    // went is no reason to end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    display->display_ = XOpenDisplay(display->name_.c_str());
    // On failure the display object is dropped, and its destructor stops the server.
    if (!display->display_) {
        whyNot = "cannot connect to " + display->name_;
        return nullptr;
    }
    return display;
}

// Closes the connection before stopping the server; if Xvfb outlasts 10 s, the ChildProcess
// destructor kills it.
VirtualDisplay::~VirtualDisplay() {
    if (display_) XCloseDisplay(asDisplay(display_));
    if (server_) {
        server_->signal(SIGTERM);
        server_->waitForExit(10);
    }
}

// Only direct children of the root are checked, and the first viewable one of exactly that size
// wins; 0 means none.
unsigned long VirtualDisplay::findWindow(int width, int height) {
    Display* d = asDisplay(display_);
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, children[i], &attributes) &&
            attributes.map_state == IsViewable && attributes.width == width &&
            attributes.height == height)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// The size is stored for refindWindow; window_ takes each attempt's result, 0 until a window
// shows.
bool VirtualDisplay::waitForWindow(int width, int height, double seconds) {
    width_ = width;
    height_ = height;
    window_ = 0;
    return waitFor([&] { return (window_ = findWindow(width, height)) != 0; }, seconds);
}

// Leaves window_ untouched, so a later waitForWindow still searches afresh.
bool VirtualDisplay::waitUntilNoWindow(int width, int height, double seconds) {
    return waitFor([&] { return findWindow(width, height) == 0; }, seconds);
}

// A handle kept while still viewable is reused; otherwise a search by the stored size replaces it.
bool VirtualDisplay::refindWindow() {
    XWindowAttributes attributes;
    if (window_ && XGetWindowAttributes(asDisplay(display_), window_, &attributes) &&
        attributes.map_state == IsViewable)
        return true;
    // SDL may make the window again while it sets up its renderer.
    window_ = findWindow(width_, height_);
    return window_ != 0;
}

std::optional<Capture> VirtualDisplay::capture() {
    Display* d = asDisplay(display_);
    XWindowAttributes attributes;
    // The size comes from the window's current attributes, so a resize changes the capture size.
    if (!refindWindow() || !XGetWindowAttributes(d, window_, &attributes)) return std::nullopt;
    XImage* image =
        XGetImage(d, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    Capture capture;
    capture.width = attributes.width;
    capture.height = attributes.height;
    capture.pixels.resize(static_cast<std::size_t>(capture.width) * capture.height);
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x)
            capture.pixels[y * capture.width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return capture;
}

std::optional<Placement> VirtualDisplay::placement() {
    Display* d = asDisplay(display_);
    XWindowAttributes attributes;
    if (!refindWindow() || !XGetWindowAttributes(d, window_, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    ::Window child = 0;
    // With no window manager the top-level's parent is the root, so this is its screen position.
    XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return Placement{x, y, attributes.width, attributes.height};
}

void VirtualDisplay::click(int x, int y) {
    Display* d = asDisplay(display_);
    if (!refindWindow()) return;
    // The pointer really moves there, so the program hears it enter and move.
    XWarpPointer(d, None, window_, 0, 0, 0, 0, x, y);
    XSync(d, False);
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = d;
        event.xbutton.window = window_;
        event.xbutton.root = DefaultRootWindow(d);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        // On release Button1 is still reported as held, as the server reports it for a real
        // release.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.time = CurrentTime;
        XSendEvent(d, window_, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
        // Syncing after each event makes the server handle press and release before the click
        // returns.
        XSync(d, False);
    }
}

void VirtualDisplay::requestClose() {
    Display* d = asDisplay(display_);
    if (!refindWindow()) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    // A WM_PROTOCOLS message carrying WM_DELETE_WINDOW in its first word is the standard close
    // request; NoEventMask sends it to the window's owner.
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window_, False, NoEventMask, &event);
    XSync(d, False);
}

}  // namespace programtest
