/*
 * Runs a ui::Window without a display, on the main run loop with a manual clock, so time passes
 * only when advance is called. Every input method forwards to the window and then runs a layout
 * pass, so the tree is laid out before the next call or render. tap, swipe, longPress and drag are
 * built from touchesDown, touchesMove and touchesUp with advance between steps, so timers and
 * animations see the gesture's timing.
 */
#include "platform/host/HeadlessHost.h"

#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/host/WindowRenderer.h"

namespace host {

namespace {
// Time between the steps of a synthetic tap.
constexpr double kTapHold = 0.05;
// With kTapHold, a double tap spans 0.05 + 0.1 + 0.05 = 0.2 seconds from the first touch-down to
// the last lift.
constexpr double kBetweenTaps = 0.1;
}  // namespace

HeadlessHost::HeadlessHost(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {
    auto& loop = foundation::RunLoop::main();
    // A manual clock already on the main loop is reused, so hosts in one process share one
    // timeline; any other kind of clock is replaced.
    clock_ = std::dynamic_pointer_cast<foundation::ManualClock>(loop.clock());
    if (!clock_) {
        clock_ = std::make_shared<foundation::ManualClock>();
        loop.setClock(clock_);
    }
    window_->makeKeyAndVisible();
    layout();
}

double HeadlessHost::now() const {
    return clock_->now();
}

void HeadlessHost::layout() {
    window_->layoutPass();
}

void HeadlessHost::advance(double seconds) {
    auto& loop = foundation::RunLoop::main();
    // The predicate never stops the loop early, so everything due up to the deadline runs;
    // negative seconds become zero, so the clock never goes back.
    loop.runUntil([] { return false; }, now() + std::max(0.0, seconds));
    layout();
}

std::vector<ui::TouchInput> HeadlessHost::inputs(const std::vector<ui::Point>& points) const {
    std::vector<ui::TouchInput> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Ids run on from the gesture's first id in point order, so a finger keeps its id through
        // Began, Moved and Ended while the point count and order stay the same.
        out.push_back({firstId_ + static_cast<int>(i), points[i]});
    }
    return out;
}

void HeadlessHost::touchesDown(const std::vector<ui::Point>& points) {
    // Each touch-down reserves a fresh block of ids: a one-finger tap takes id 1, and two fingers
    // after it get ids 2 and 3.
    firstId_ = nextTouchId_;
    nextTouchId_ += static_cast<int>(points.size());
    window_->sendTouches(ui::TouchPhase::Began, inputs(points), now());
    layout();
}

void HeadlessHost::touchesMove(const std::vector<ui::Point>& points) {
    window_->sendTouches(ui::TouchPhase::Moved, inputs(points), now());
    layout();
}

void HeadlessHost::touchesUp(const std::vector<ui::Point>& points) {
    window_->sendTouches(ui::TouchPhase::Ended, inputs(points), now());
    layout();
}

void HeadlessHost::touchesCancel() {
    window_->touchRouter().cancelAll(now());
    layout();
}

std::vector<ui::Point> HeadlessHost::fingers(ui::Point at, int count, ui::Point dir) const {
    // Side by side across the direction of travel (below each other for a
    // horizontal stroke), centred on the point.
    const ui::Float len = std::hypot(dir.x, dir.y);
    // A unit vector perpendicular to dir; with a zero-length direction the fingers line up
    // vertically.
    const ui::Point across = len > 0 ? ui::Point{-dir.y / len, dir.x / len} : ui::Point{0, 1};
    std::vector<ui::Point> out;
    for (int i = 0; i < count; ++i) {
        // Offsets are centred on zero: two fingers sit at -20 and 20, three at -40, 0 and 40.
        const ui::Float k = (i - (count - 1) / 2.0) * kFingerSpacing;
        out.push_back({at.x + across.x * k, at.y + across.y * k});
    }
    return out;
}

void HeadlessHost::tap(ui::Point at, int count, int taps) {
    const auto points = fingers(at, count, {1, 0});
    for (int i = 0; i < taps; ++i) {
        touchesDown(points);
        advance(kTapHold);
        touchesUp(points);
        if (i + 1 < taps) advance(kBetweenTaps);
    }
}

void HeadlessHost::swipe(ui::Point from, ui::Point to, int count, double duration, int steps) {
    const ui::Point dir{to.x - from.x, to.y - from.y};
    touchesDown(fingers(from, count, dir));
    // Step counts below one become one, so the stroke still reaches its end.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const double k = static_cast<double>(i) / steps;
        advance(duration / steps);
        touchesMove(fingers({from.x + dir.x * k, from.y + dir.y * k}, count, dir));
    }
    touchesUp(fingers(to, count, dir));
}

void HeadlessHost::longPress(ui::Point at, double duration) {
    touchesDown({at});
    advance(duration);
    touchesUp({at});
}

void HeadlessHost::drag(ui::Point from, ui::Point to, double duration, int steps, double hold) {
    touchesDown({from});
    if (hold > 0) advance(hold);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const double k = static_cast<double>(i) / steps;
        advance(duration / steps);
        touchesMove({{from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k}});
    }
    touchesUp({to});
}

bool HeadlessHost::scrollWheel(ui::Point at, ui::Point steps) {
    const bool taken = window_->sendScrollWheel(at, steps);
    layout();
    return taken;
}

bool HeadlessHost::pressKey(ui::Key key) {
    const bool taken = window_->sendKey(key);
    layout();
    return taken;
}

void HeadlessHost::typeText(const std::string& text) {
    window_->sendText(text);
    layout();
}

void HeadlessHost::pressBackspace() {
    window_->sendDeleteBackward();
    layout();
}

bool HeadlessHost::rotate(ui::InterfaceOrientation orientation, bool animated) {
    const bool rotated = window_->rotateTo(orientation, animated);
    layout();
    return rotated;
}

graphics::ImagePtr HeadlessHost::render(double scale) {
    return renderer_.render(*window_, scale);
}

bool HeadlessHost::writePng(const std::string& path, double scale) {
    auto image = render(scale);
    return image && image->writePng(path);
}

}  // namespace host
