/*
 * UiTest resets the animator and the main screen when it is built and again when it is destroyed,
 * leaving the run loop to its LoopTest base; resetUiState resets the main run loop as well.
 */
#include "tests/support/UiFixture.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"

namespace testsupport {

void resetUiState() {
    foundation::RunLoop::main().reset();
    ui::Animator::reset();
    ui::Screen::main().reset();
}

UiTest::UiTest(double start) : LoopTest(start) {
    ui::Animator::reset();
    ui::Screen::main().reset();
}

UiTest::~UiTest() {
    ui::Animator::reset();
    ui::Screen::main().reset();
}

}  // namespace testsupport
