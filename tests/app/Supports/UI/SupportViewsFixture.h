#pragma once
// A manual clock on the main run loop for the support views' tests.

#include <gtest/gtest.h>

#include "tests/support/UiFixture.h"

class SupportViewsTest : public testsupport::UiTest {
  protected:
    SupportViewsTest() : UiTest(1) {}
    void advance(double s) { runLoopFor(s); }
};
