#pragma once
// The base of every fixture that puts views on screen: besides the emptied
// run loop on a manual clock, no animation left over from an earlier test
// and the screen back in its first orientation, before and after each test.

#include "tests/support/LoopFixture.h"

namespace testsupport {

// The main run loop emptied (back on the real clock), no animation left
// over and the screen in its first orientation: what a test that drives the
// views by hand starts from.
void resetUiState();

class UiTest : public LoopTest {
  protected:
    explicit UiTest(double start = 0);
    ~UiTest() override;
};

}  // namespace testsupport
