#pragma once
// The base of every fixture that drives the main run loop: the loop emptied
// before and after each test, on a manual clock of the test's own (or on the
// real clock, for tests that wait on real sockets and threads).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/foundation/Clock.h"

namespace testsupport {

class LoopTest : public ::testing::Test {
  protected:
    struct RealClock {};

    // A manual clock that starts at `start`.
    explicit LoopTest(double start = 0);
    // The clock the emptied loop comes with; `clock` stays null.
    explicit LoopTest(RealClock);
    ~LoopTest() override;

    double now() const;
    // Runs the main loop until the predicate holds; false when `seconds` of
    // the loop's clock pass first.
    static bool runLoopUntil(const std::function<bool()>& done, double seconds);
    // Runs the main loop for `seconds` of its clock.
    static void runLoopFor(double seconds);

    std::shared_ptr<foundation::ManualClock> clock;
};

}  // namespace testsupport
