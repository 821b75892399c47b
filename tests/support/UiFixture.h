#pragma once
// The base of every fixture that puts views on screen: besides the emptied
// run loop on a manual clock, no animation left over from an earlier test
// and the screen back in its first orientation, before and after each test.

#include "tests/support/LoopFixture.h"

namespace testsupport {

class UiTest : public LoopTest {
  protected:
    explicit UiTest(double start = 0);
    ~UiTest() override;
};

}  // namespace testsupport
