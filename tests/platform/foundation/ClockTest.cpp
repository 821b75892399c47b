/*
 * ManualClock reads 0, or the value given to its constructor, and changes only through advance,
 * which adds, and set, which replaces; SystemClock readings never go backwards and are above zero.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

using foundation::ManualClock;
using foundation::SystemClock;

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock clock;
    EXPECT_EQ(clock.now(), 0.0);
    clock.advance(1.5);
    EXPECT_DOUBLE_EQ(clock.now(), 1.5);
    clock.advance(0.25);
    EXPECT_DOUBLE_EQ(clock.now(), 1.75);
    // set replaces the time: 1.75 becomes 10, not 11.75.
    clock.set(10);
    EXPECT_DOUBLE_EQ(clock.now(), 10.0);
    ManualClock started(100);
    EXPECT_DOUBLE_EQ(started.now(), 100.0);
}

TEST(ClockTest, SystemClockIsMonotonic) {
    SystemClock clock;
    double a = clock.now();
    double b = clock.now();
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0.0);
}
