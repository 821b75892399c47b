#pragma once
// A manual clock on the main run loop, a fresh screen and no animations left
// over, with a portrait window to put views in; touches go in by hand.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/Window.h"
#include "tests/support/UiFixture.h"

class UiTest : public testsupport::UiTest {
  protected:
    UiTest() : testsupport::UiTest(100) {}
    void SetUp() override {
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {}

    void advance(double seconds) { runLoopFor(seconds); }
    void send(ui::TouchPhase phase, const std::vector<ui::Point>& points, int firstId = 1) {
        std::vector<ui::TouchInput> in;
        for (std::size_t i = 0; i < points.size(); ++i) {
            in.push_back({firstId + static_cast<int>(i), points[i]});
        }
        window->sendTouches(phase, in, now());
    }
    void tap(ui::Point p) {
        send(ui::TouchPhase::Began, {p});
        advance(0.05);
        send(ui::TouchPhase::Ended, {p});
    }
    // A stroke in `steps` moves over `duration` seconds.
    void stroke(std::vector<ui::Point> from, ui::Point delta, double duration = 0.2,
                int steps = 8) {
        send(ui::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            advance(duration / steps);
            std::vector<ui::Point> at;
            for (auto p : from)
                at.push_back({p.x + delta.x * i / steps, p.y + delta.y * i / steps});
            send(ui::TouchPhase::Moved, at);
        }
        std::vector<ui::Point> end;
        for (auto p : from) end.push_back({p.x + delta.x, p.y + delta.y});
        send(ui::TouchPhase::Ended, end);
    }

    std::shared_ptr<ui::Window> window;
};
