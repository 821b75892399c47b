#pragma once
// The reader's screens on a manual clock, in a fresh sandbox whose bundle is
// the build's bundle (the images the screens name), with a window of the
// screen's size in the orientation asked for.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() {
        foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
        auto& loop = foundation::RunLoop::main();
        loop.reset();
        loop.setClock(clock);
        ui::Animator::reset();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    ~ScreenTest() override {
        ui::Animator::reset();
        foundation::RunLoop::main().reset();
        ui::Screen::main().reset();
    }

    void rotate(ui::InterfaceOrientation orientation) {
        window->rotateTo(orientation, false);
        window->layoutPass();
    }
    double now() const { return clock->now(); }
    void advance(double seconds) {
        foundation::RunLoop::main().runUntil([] { return false; }, now() + seconds);
        window->layoutPass();
    }
    void send(ui::TouchPhase phase, const std::vector<ui::Point>& points) {
        std::vector<ui::TouchInput> in;
        for (std::size_t i = 0; i < points.size(); ++i)
            in.push_back({nextId + static_cast<int>(i), points[i]});
        window->sendTouches(phase, in, now());
    }
    void tap(ui::Point p) {
        window->layoutPass();
        send(ui::TouchPhase::Began, {p});
        advance(0.05);
        send(ui::TouchPhase::Ended, {p});
        nextId += 1;
        advance(0.4);  // past the wait for a second tap
    }
    // A quick horizontal stroke of one or two fingers (one above the other).
    void swipe(ui::Point from, ui::Float dx, int fingers = 1) {
        window->layoutPass();
        auto at = [&](ui::Float shift) {
            std::vector<ui::Point> points;
            for (int i = 0; i < fingers; ++i) points.push_back({from.x + shift, from.y + 40.0 * i});
            return points;
        };
        send(ui::TouchPhase::Began, at(0));
        for (int i = 1; i <= 8; ++i) {
            advance(0.025);
            send(ui::TouchPhase::Moved, at(dx * i / 8));
        }
        send(ui::TouchPhase::Ended, at(dx));
        nextId += fingers;
        window->layoutPass();
    }

    testsupport::SandboxScope sandbox;
    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>();
    std::shared_ptr<ui::Window> window;
    int nextId = 1;
};
