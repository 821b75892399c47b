#pragma once
// A manual clock on the main run loop, a fresh screen and no animations left
// over, with a portrait window to put views in; touches go in by hand.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& loop = foundation::RunLoop::main();
        loop.reset();
        loop.setClock(clock);
        ui::Animator::reset();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ui::Animator::reset();
        foundation::RunLoop::main().reset();
        ui::Screen::main().reset();
    }

    double now() const { return clock->now(); }
    void advance(double seconds) {
        foundation::RunLoop::main().runUntil([] { return false; }, now() + seconds);
    }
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

    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>(100);
    std::shared_ptr<ui::Window> window;
};
