#pragma once
// A manual clock on the main run loop for the support views' tests.

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

class SupportViewsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        foundation::RunLoop::main().reset();
        foundation::RunLoop::main().setClock(clock);
        ui::Animator::reset();
        ui::Screen::main().reset();
    }
    void TearDown() override {
        ui::Animator::reset();
        foundation::RunLoop::main().reset();
        ui::Screen::main().reset();
    }
    void advance(double s) {
        foundation::RunLoop::main().runUntil([] { return false; }, clock->now() + s);
    }
    std::shared_ptr<foundation::ManualClock> clock = std::make_shared<foundation::ManualClock>(1);
};
