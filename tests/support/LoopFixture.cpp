/*
 * Empties the process-wide main run loop before and after each test. By default it also gives the
 * loop the fixture's manual clock, so time moves only when the test moves it; the RealClock form
 * keeps the loop's own clock. The waits count from the loop's current now().
 */
#include "tests/support/LoopFixture.h"

#include "platform/foundation/RunLoop.h"

namespace testsupport {

LoopTest::LoopTest(double start) : clock(std::make_shared<foundation::ManualClock>(start)) {
    auto& loop = foundation::RunLoop::main();
    loop.reset();
    loop.setClock(clock);
}

LoopTest::LoopTest(RealClock) {
    foundation::RunLoop::main().reset();
}

LoopTest::~LoopTest() {
    foundation::RunLoop::main().reset();
}

double LoopTest::now() const {
    return foundation::RunLoop::main().now();
}

bool LoopTest::runLoopUntil(const std::function<bool()>& done, double seconds) {
    auto& loop = foundation::RunLoop::main();
    // The deadline is relative: for example, now() at 5 with seconds of 30 gives a deadline of 35.
    return loop.runUntil(done, loop.now() + seconds);
}

void LoopTest::runLoopFor(double seconds) {
    runLoopUntil([] { return false; }, seconds);
}

}  // namespace testsupport
