#pragma once
// The reader's screens on a manual clock, in a fresh sandbox whose bundle is
// the build's bundle (the images the screens name), with a window of the
// screen's size in the orientation asked for.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/Sandbox.h"
#include "platform/ui/Window.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiFixture.h"

class ScreenTest : public testsupport::UiTest {
  protected:
    ScreenTest() {
        foundation::Sandbox::setBundleResources(ZT_BUNDLE_DIR);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }

    void rotate(ui::InterfaceOrientation orientation) {
        window->rotateTo(orientation, false);
        window->layoutPass();
    }
    void advance(double seconds) {
        runLoopFor(seconds);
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
    std::shared_ptr<ui::Window> window;
    int nextId = 1;
};
