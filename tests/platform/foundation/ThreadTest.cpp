/*
 * Tests the detached-thread helpers. Each new thread runs its body between the scope hooks' enter
 * and exit calls, all on the thread itself. An exception that escapes is logged and the process
 * keeps running. The function's captures are freed on the thread. Only work threads count as
 * background activity. TearDown waits until no detached thread is left before it clears the hooks
 * and the log sink, so no lambda that captures a finished test's stack can still be called.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"
#include "tests/platform/foundation/Gate.h"

using namespace foundation;

namespace {
// Every suite here starts threads: ctest label "tsan".
class ThreadTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The wait must come first: a thread that is still leaving could otherwise call a hook or
        // the sink after they were reset.
        EXPECT_TRUE(testsupport::eventually([] { return detachedThreadCount() == 0; }));
        setThreadScopeHooks({});
        setLogSink(nullptr);
    }
};
}  // namespace

TEST_F(ThreadTest, DetachedThreadRunsInsideAScopeOfItsOwn) {
    std::mutex m;
    std::vector<std::string> events;
    auto note = [&](const std::string& e) {
        std::lock_guard lock(m);
        events.push_back(e);
    };
    std::thread::id enterThread, bodyThread, exitThread;
    testsupport::Gate done;
    // The exit hook opens the gate, so done.wait() returns only after enter, body and exit have
    // all run. The thread may still be winding down, so the detached count is also awaited before
    // events is read.
    setThreadScopeHooks({[&] {
                             enterThread = std::this_thread::get_id();
                             note("enter");
                         },
                         [&] {
                             exitThread = std::this_thread::get_id();
                             note("exit");
                             done.open();
                         }});
    ASSERT_TRUE(detachNewThread(
        [&] {
            bodyThread = std::this_thread::get_id();
            note("body");
        },
        "zt-test"));
    ASSERT_TRUE(done.wait());
    ASSERT_TRUE(testsupport::eventually([] { return detachedThreadCount() == 0; }));
    std::lock_guard lock(m);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "body", "exit"}));
    // The body must run off the test's thread, and both hooks must run on the very thread that ran
    // the body.
    EXPECT_NE(bodyThread, std::this_thread::get_id());
    EXPECT_EQ(enterThread, bodyThread);
    EXPECT_EQ(exitThread, bodyThread);
}

TEST_F(ThreadTest, AnExceptionOnADetachedThreadIsLoggedAndTheProcessLivesOn) {
    std::mutex m;
    std::vector<std::string> logged;
    setLogSink([&](LogLevel, std::string_view msg) {
        std::lock_guard lock(m);
        logged.emplace_back(msg);
    });
    testsupport::Gate exited;
    // Only an exit hook is given, with a null enter slot. It must still run after the body throws.
    setThreadScopeHooks({nullptr, [&] { exited.open(); }});
    ASSERT_TRUE(detachNewThread([] { throw std::runtime_error("chapter missing"); }));
    ASSERT_TRUE(exited.wait());
    ASSERT_TRUE(testsupport::eventually([] { return detachedThreadCount() == 0; }));
    std::lock_guard lock(m);
    // Exactly one message must be logged, and it must carry the exception's what() text.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("chapter missing"), std::string::npos);
}

TEST_F(ThreadTest, TheFunctionsCapturesAreReleasedOnTheThread) {
    auto captured = std::make_shared<int>(1);
    std::weak_ptr<int> weak = captured;
    // After the move the lambda holds the only other owner, so weak expires only when the detached
    // thread destroys its function.
    ASSERT_TRUE(detachNewThread([c = std::move(captured)] {}));
    ASSERT_TRUE(testsupport::eventually([&] { return weak.expired(); }));
}

TEST_F(ThreadTest, BackgroundActivityCountsWhileHeld) {
    std::size_t before = backgroundActivityCount();
    {
        BackgroundActivity a;
        EXPECT_EQ(backgroundActivityCount(), before + 1);
        // A move hands over the one count instead of adding one. end() on b drops it, and the
        // destructors of a and b drop nothing more.
        BackgroundActivity b = std::move(a);
        EXPECT_EQ(backgroundActivityCount(), before + 1);
        b.end();
        EXPECT_EQ(backgroundActivityCount(), before);
    }
    EXPECT_EQ(backgroundActivityCount(), before);
}

TEST_F(ThreadTest, RunCatchingAllReportsWhetherItThrew) {
    // The sink swallows the line logged for the thrown int. The result is true only when the
    // function returns normally.
    setLogSink([](LogLevel, std::string_view) {});
    EXPECT_TRUE(runCatchingAll([] {}, "nothing"));
    EXPECT_FALSE(runCatchingAll([] { throw 1; }, "an int"));
}

TEST_F(ThreadTest, WorkThreadsCountAsBackgroundActivityAndServiceThreadsDoNot) {
    std::size_t before = backgroundActivityCount();
    testsupport::Gate release, serviceRunning, workRunning;
    // The service thread blocks on release so that the count can be checked while it is alive.
    // Only the later default-kind thread raises backgroundActivityCount.
    ASSERT_TRUE(detachNewThread(
        [&] {
            serviceRunning.open();
            release.wait();
        },
        "service", ThreadKind::Service));
    ASSERT_TRUE(serviceRunning.wait());
    EXPECT_EQ(backgroundActivityCount(), before);
    ASSERT_TRUE(detachNewThread([&] {
        workRunning.open();
        release.wait();
    }));
    ASSERT_TRUE(workRunning.wait());
    EXPECT_EQ(backgroundActivityCount(), before + 1);
    // Both threads count as detached, whatever their kind.
    EXPECT_EQ(detachedThreadCount(), 2u);
    release.open();
    ASSERT_TRUE(testsupport::eventually([&] { return backgroundActivityCount() == before; }));
    // The service thread may still be leaving release.wait(): the gates on
    // this stack must outlive both threads.
    ASSERT_TRUE(testsupport::eventually([] { return detachedThreadCount() == 0; }));
}
