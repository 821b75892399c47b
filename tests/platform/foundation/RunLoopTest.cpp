/*
 * Tests a run loop that runs all tasks queued before a turn, fires due timers by time and then
 * scheduling order, and runs afterCurrentEvent callbacks as soon as the current task or timer
 * returns. Most tests use a private loop on a ManualClock, which moves only when the test sets it
 * or runUntil jumps it to the next timer. The main-loop tests reset the shared RunLoop::main()
 * before and after each test. The thread tests check blocking and non-blocking calls onto the main
 * thread, waking a sleeping loop, and stopping it from elsewhere.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Thread.h"
#include "tests/platform/foundation/Gate.h"

using foundation::ManualClock;
using foundation::RunLoop;
using foundation::Timer;
using foundation::TimerHandle;

namespace {

// A private loop on a manual clock: ordering tests need no shared state.
class RunLoopTest : public ::testing::Test {
  protected:
    // Timers compute their fire time from the loop's clock, so the clock is set before any test
    // schedules one.
    void SetUp() override { loop.setClock(clock); }

    std::function<void()> record(std::string what) {
        // The label is captured by value, so it outlives the temporary string passed in.
        return [this, what] { events.push_back(what); };
    }

    // Shared so the test can keep moving the clock after handing it to the loop.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    RunLoop loop;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(RunLoopTest, TasksRunInFifoOrder) {
    loop.post(record("a"));
    loop.post(record("b"));
    loop.post(record("c"));
    EXPECT_EQ(loop.pendingTaskCount(), 3u);
    // All three queued tasks run in one turn; the second runOnce returns false because nothing was
    // pending.
    EXPECT_TRUE(loop.runOnce());
    EXPECT_EQ(events, (Events{"a", "b", "c"}));
    EXPECT_FALSE(loop.runOnce());
}

TEST_F(RunLoopTest, TaskPostedDuringATurnRunsOnTheNextTurn) {
    loop.post([this] {
        events.push_back("a");
        loop.post(record("d"));
    });
    loop.post(record("b"));
    loop.runOnce();
    // Only "a" and "b" were queued when the turn began, so "d", posted by "a", waits for the next
    // turn.
    EXPECT_EQ(events, (Events{"a", "b"}));
    loop.runOnce();
    EXPECT_EQ(events, (Events{"a", "b", "d"}));
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAtItsTime) {
    int fired = 0;
    TimerHandle timer = loop.scheduleTimer(1.0, false, [&] { ++fired; });
    EXPECT_TRUE(timer->isValid());
    // At 0.999 the timer is not yet due.
    clock->advance(0.999);
    loop.runOnce();
    EXPECT_EQ(fired, 0);
    // Exactly at its fire time the timer is due, so due means now is at or past the fire time.
    clock->set(1.0);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    clock->advance(5);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    // A one-shot timer that has fired leaves nothing scheduled.
    EXPECT_FALSE(loop.nextFireTime().has_value());
}

TEST_F(RunLoopTest, TimersFireByTimeThenBySchedulingOrder) {
    loop.scheduleTimer(2.0, false, record("A@2"));
    loop.scheduleTimer(1.0, false, record("B@1"));
    loop.scheduleTimer(1.0, false, record("C@1"));
    loop.scheduleTimer(0.5, false, record("D@0.5"));
    // performAfterDelay joins the same timer order: due at 1.0 and scheduled after C, it fires
    // after C.
    loop.performAfterDelay(this, 1.0, record("E@1"));
    clock->advance(3);
    loop.runOnce();
    // With the clock at 3 every timer is due, and all of them fire in a single turn: D at 0.5, B
    // and C at 1 in scheduling order, E at 1, then A at 2.
    EXPECT_EQ(events, (Events{"D@0.5", "B@1", "C@1", "E@1", "A@2"}));
}

TEST_F(RunLoopTest, TasksRunBeforeTimersOfTheSameTurn) {
    loop.scheduleTimer(0, false, record("timer"));
    loop.post(record("task"));
    loop.runOnce();
    // A zero-delay timer is due at once, yet the task still runs first in the turn.
    EXPECT_EQ(events, (Events{"task", "timer"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryInterval) {
    std::vector<double> times;
    auto timer = loop.scheduleTimer(1.0, true, [&] { times.push_back(loop.now()); });
    // On a manual clock runUntil jumps to each fire time in turn, 1, 2 and 3, and stops as soon as
    // the predicate holds.
    EXPECT_TRUE(loop.runUntil([&] { return times.size() == 3; }, 100));
    EXPECT_EQ(times, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_DOUBLE_EQ(loop.now(), 3.0);
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();
    clock->advance(10);
    loop.runOnce();
    // After invalidate, ten more seconds bring no more calls.
    EXPECT_EQ(times.size(), 3u);
}

TEST_F(RunLoopTest, LateRepeatingTimerFiresOnceAndKeepsItsBeat) {
    int fired = 0;
    loop.scheduleTimer(1.0, true, [&] { ++fired; });
    // Fire times 1, 2 and 3 have all passed by 3.5.
    clock->set(3.5);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    ASSERT_TRUE(loop.nextFireTime().has_value());
    // The next fire stays on the original beat, 4.0, rather than 3.5 + 1 = 4.5.
    EXPECT_DOUBLE_EQ(*loop.nextFireTime(), 4.0);
}

TEST_F(RunLoopTest, RepeatingTimerCanInvalidateItselfFromItsCallback) {
    int fired = 0;
    // This overload passes the timer to its callback; it fires at 0.5 and 1.0 and invalidates
    // itself on the second call.
    loop.scheduleTimer(0.5, true, [&](Timer& t) {
        if (++fired == 2) t.invalidate();
    });
    loop.runUntil([] { return false; }, 10);
    EXPECT_EQ(fired, 2);
    // A predicate that never holds makes runUntil run to its deadline and leave the clock there.
    EXPECT_DOUBLE_EQ(loop.now(), 10.0);
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndReleasesItsCallback) {
    auto captured = std::make_shared<int>(7);
    int fired = 0;
    auto timer = loop.scheduleTimer(1.0, false, [&fired, captured] { ++fired; });
    // One reference is held by the test and one by the timer's stored callback.
    EXPECT_EQ(captured.use_count(), 2);
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
    // invalidate drops the callback at once, not only when the timer would have fired.
    EXPECT_EQ(captured.use_count(), 1);
    clock->advance(2);
    loop.runOnce();
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(loop.nextFireTime().has_value());
}

TEST_F(RunLoopTest, TimerWhoseOwnerIsGoneDoesNotFire) {
    auto owner = std::make_shared<std::string>("view");
    auto other = std::make_shared<std::string>("controller");
    int ownerFired = 0, otherFired = 0;
    // The owner is passed as a shared_ptr and the other as a weak_ptr; both are accepted.
    auto t1 = loop.scheduleTimer(
        1.0, true, [&] { ++ownerFired; }, owner);
    loop.scheduleTimer(
        1.0, true, [&] { ++otherFired; }, std::weak_ptr<std::string>(other));
    clock->advance(1);
    loop.runOnce();
    EXPECT_EQ(ownerFired, 1);
    owner.reset();
    // Dropping the last outside reference invalidates the timer, so the timer did not keep its
    // owner alive.
    EXPECT_FALSE(t1->isValid());
    clock->advance(1);
    loop.runOnce();
    EXPECT_EQ(ownerFired, 1);
    // The other timer fired at 1 and at 2.
    EXPECT_EQ(otherFired, 2);
}

TEST_F(RunLoopTest, OwnerIsKeptAliveWhileItsTimerCallbackRuns) {
    auto owner = std::make_shared<int>(1);
    std::weak_ptr<int> weak = owner;
    bool aliveInside = false;
    loop.scheduleTimer(
        1.0, false,
        [&] {
            owner.reset();  // the last outside reference goes during the call
            // The loop holds its own reference to the owner for the length of the call, so the
            // owner is still alive here.
            aliveInside = !weak.expired();
        },
        owner);
    clock->advance(1);
    loop.runOnce();
    EXPECT_TRUE(aliveInside);
    // That reference is released once the callback returns.
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoopTest, DelayedPerformIsCancelledByTargetOnly) {
    int a = 0, b = 0;
    int targetA = 0, targetB = 0;  // identities
    loop.performAfterDelay(&targetA, 1.0, [&] { ++a; });
    loop.performAfterDelay(&targetA, 2.0, [&] { ++a; });
    loop.performAfterDelay(&targetB, 1.0, [&] { ++b; });
    loop.scheduleTimer(1.0, false, [&] { events.push_back("plain timer"); });
    // Cancelling by target removes every request of that target, whatever its delay.
    loop.cancelPerformRequests(&targetA);
    loop.cancelPerformRequests(nullptr);  // cancels nothing
    // The clock reaches 5, past every delay, so anything not cancelled fires.
    loop.runUntil([] { return false; }, 5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // Plain timers are not touched by cancelPerformRequests.
    EXPECT_EQ(events, (Events{"plain timer"}));
}

TEST_F(RunLoopTest, DelayedPerformOnASharedTargetIsDroppedWhenTheTargetIsGone) {
    auto target = std::make_shared<int>(0);
    auto kept = std::make_shared<int>(0);
    int fired = 0;
    // A shared target is held weakly: resetting it drops its request, and cancelling accepts the
    // shared_ptr too.
    loop.performAfterDelay(target, 1.0, [&] { ++fired; });
    loop.performAfterDelay(kept, 1.0, [&] { ++fired; });
    loop.performAfterDelay(kept, 2.0, [&] { fired += 10; });
    target.reset();
    loop.cancelPerformRequests(kept);
    loop.runUntil([] { return false; }, 5);
    // Either kept request firing would make this nonzero; the 2.0 one would add 10.
    EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTest, AfterCurrentEventRunsWhenTheTaskReturnsBeforeTheNextTask) {
    loop.post([this] {
        events.push_back("task1 begins");
        loop.afterCurrentEvent([this] {
            events.push_back("after task1");
            loop.afterCurrentEvent(record("after after task1"));
        });
        loop.afterCurrentEvent(record("after task1, second"));
        events.push_back("task1 ends");
    });
    loop.post(record("task2"));
    loop.runOnce();
    // Callbacks queued while task1 runs go after it in queueing order, and one queued by such a
    // callback runs in the same drain, all before task2.
    EXPECT_EQ(events, (Events{"task1 begins", "task1 ends", "after task1", "after task1, second",
                              "after after task1", "task2"}));
}

TEST_F(RunLoopTest, AfterCurrentEventInATimerCallbackRunsBeforeTheNextTimer) {
    loop.scheduleTimer(1.0, false, [this] {
        // It is queued before "timer1" is recorded but still runs only after the callback returns.
        loop.afterCurrentEvent(record("after timer1"));
        events.push_back("timer1");
    });
    loop.scheduleTimer(1.0, false, record("timer2"));
    clock->advance(1);
    loop.runOnce();
    // The after-callback runs between the two timers, even though both fire in the same turn.
    EXPECT_EQ(events, (Events{"timer1", "after timer1", "timer2"}));
}

TEST_F(RunLoopTest, AfterCurrentEventOutsideTheLoopRunsFirstOnTheNextTurn) {
    loop.post(record("task"));
    // Called with no task running, the callback is held for the next turn.
    loop.afterCurrentEvent(record("after"));
    EXPECT_EQ(events, Events{});
    loop.runOnce();
    // It runs at the start of that turn, before the queued task.
    EXPECT_EQ(events, (Events{"after", "task"}));
}

TEST_F(RunLoopTest, ZeroDelayTimerScheduledByATimerWaitsForTheNextTurn) {
    int fired = 0;
    std::function<void()> again = [&] {
        ++fired;
        // The copy scheduled here is due at once but not fired in the current turn, so a timer
        // that reschedules itself cannot keep one runOnce going; each turn fires it exactly once.
        loop.scheduleTimer(0, false, again);
    };
    loop.scheduleTimer(0, false, again);
    loop.runOnce();
    EXPECT_EQ(fired, 1);
    loop.runOnce();
    EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, RunUntilAdvancesTheManualClockOnlyToTheNextTimer) {
    bool first = false, second = false;
    loop.scheduleTimer(1.0, false, [&] { first = true; });
    loop.scheduleTimer(3.0, false, [&] { second = true; });
    EXPECT_TRUE(loop.runUntil([&] { return first; }, 10));
    // The clock stopped at the first timer because the predicate held there; the 3.0 timer was
    // never reached.
    EXPECT_DOUBLE_EQ(loop.now(), 1.0);
    EXPECT_FALSE(second);
}

TEST_F(RunLoopTest, RunUntilNeverAdvancesBeyondTheDeadline) {
    bool fired = false;
    loop.scheduleTimer(10.0, false, [&] { fired = true; });
    EXPECT_FALSE(loop.runUntil([&] { return fired; }, 5));
    // The clock stops at the deadline, 5, not at the timer's 10, and runUntil reports false.
    EXPECT_DOUBLE_EQ(loop.now(), 5.0);
    EXPECT_FALSE(fired);
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 20));
    // With a later deadline the same timer is reached, and the clock stops at 10.
    EXPECT_DOUBLE_EQ(loop.now(), 10.0);
}

TEST_F(RunLoopTest, RunUntilReturnsAtOnceWhenThePredicateHolds) {
    loop.post(record("task"));
    // The predicate is checked before any turn, so the queued task never runs and the clock stays
    // at 0.
    EXPECT_TRUE(loop.runUntil([] { return true; }, 5));
    EXPECT_TRUE(events.empty());
    EXPECT_DOUBLE_EQ(loop.now(), 0.0);
}

TEST_F(RunLoopTest, TimersReadTheLoopsClock) {
    clock->set(1000);
    bool fired = false;
    loop.scheduleTimer(2.0, false, [&] { fired = true; });
    ASSERT_TRUE(loop.nextFireTime().has_value());
    // Fire time is the clock's now plus the delay: 1000 + 2 = 1002.
    EXPECT_DOUBLE_EQ(*loop.nextFireTime(), 1002.0);
    clock->set(1001.9);
    loop.runOnce();
    EXPECT_FALSE(fired);
    clock->set(1002);
    loop.runOnce();
    EXPECT_TRUE(fired);
}

TEST_F(RunLoopTest, AnExceptionInATaskIsLoggedAndTheLoopGoesOn) {
    std::vector<std::string> logged;
    // The sink captures the local vector, so it is cleared before any ASSERT can return early.
    foundation::setLogSink(
        [&](foundation::LogLevel, std::string_view m) { logged.emplace_back(m); });
    loop.post([] { throw std::runtime_error("boom"); });
    loop.post(record("next"));
    // A thrown non-standard value is caught and logged as well.
    loop.scheduleTimer(0, false, [] { throw 42; });
    loop.runOnce();
    foundation::setLogSink(nullptr);
    EXPECT_EQ(events, (Events{"next"}));
    // One line for each of the two throws, and the first carries the exception's message.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
}

TEST_F(RunLoopTest, RunEndsOnStopFromATask) {
    // A real clock, so run can wait for work instead of needing a manual clock to jump.
    loop.setClock(std::make_shared<foundation::SystemClock>());
    loop.post(record("a"));
    loop.post([this] {
        events.push_back("stop");
        loop.stop();
    });
    loop.run();
    // The stop posted in the second task ends run at that turn.
    EXPECT_EQ(events, (Events{"a", "stop"}));
}

// A stop() that comes before run() (another thread asking the loop to end
// as it starts) is not lost: run() returns after its first turn.
TEST_F(RunLoopTest, StopBeforeRunEndsTheNextRun) {
    loop.setClock(std::make_shared<foundation::SystemClock>());
    loop.stop();
    loop.post([this] {
        events.push_back("first turn");
        loop.post([this] {
            events.push_back("second turn");
            loop.stop();  // bounds the test when the early stop is lost
        });
    });
    loop.run();
    // Only the first turn ran, so the early stop ended run after it.
    EXPECT_EQ(events, (Events{"first turn"}));
}

TEST_F(RunLoopTest, RunUntilOnTheSystemClockWaitsForATimer) {
    loop.setClock(std::make_shared<foundation::SystemClock>());
    bool fired = false;
    double start = loop.now();
    loop.scheduleTimer(0.02, false, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, start + 10));
    // On the real clock runUntil sleeps until the timer is due, so at least 0.02 s has gone by.
    EXPECT_GE(loop.now() - start, 0.02);
}

// A clock that moves on by a millisecond each time it is read: real time
// passing, without waiting for it.
class SteppingClock : public foundation::Clock {
  public:
    // Each call returns 0.001 times the number of earlier reads: 0, then 0.001, 0.002 and so on.
    double now() const override { return 0.001 * static_cast<double>(reads_++); }

  private:
    // Mutable because now() is const yet counts each read.
    mutable std::atomic<long> reads_{0};
};

// Work that is always due (a task that queues itself again, a timer whose
// callback outlasts its interval) must not keep runUntil past its deadline.
TEST_F(RunLoopTest, RunUntilOnARunningClockEndsAtTheDeadlineWhileWorkKeepsComing) {
    constexpr int kGiveUp = 100000;  // bounds the test if the deadline is missed
    struct Case {
        const char* what;
        std::function<void(int&, std::function<void()>&)> start;
    };
    const Case cases[] = {
        {"self-requeueing task",
         [this](int& runs, std::function<void()>& again) {
             // The function captures itself by reference so it can post itself again.
             again = [this, &runs, &again] {
                 if (++runs < kGiveUp) loop.post(again);
             };
             loop.post(again);
         }},
        {"repeating timer slower than its interval",
         [this](int& runs, std::function<void()>&) {
             loop.scheduleTimer(0.001, true, [this, &runs](Timer& t) {
                 // Each call moves the stepping clock on, so the next beat is already due when the
                 // callback returns.
                 loop.now();  // the callback takes longer than the interval
                 loop.now();
                 if (++runs >= kGiveUp) t.invalidate();
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset before starts each case from an empty loop.
        loop.reset();
        loop.setClock(std::make_shared<SteppingClock>());
        int runs = 0;
        std::function<void()> again;
        c.start(runs, again);
        // The deadline is one second of stepping time, about a thousand reads away.
        EXPECT_FALSE(loop.runUntil([] { return false; }, loop.now() + 1));
        // Fewer runs than the cap shows runUntil stopped at its deadline, not because the work ran
        // out.
        EXPECT_LT(runs, kGiveUp);
        // Queued work refers to runs and again, which end with this iteration, so it is dropped
        // before they go.
        loop.reset();
    }
}

TEST_F(RunLoopTest, ResetDropsEverything) {
    int ran = 0;
    loop.post([&] { ++ran; });
    loop.scheduleTimer(1, true, [&] { ++ran; });
    loop.afterCurrentEvent([&] { ++ran; });
    // reset drops queued tasks, timers and afterCurrentEvent callbacks alike.
    loop.reset();
    EXPECT_EQ(loop.pendingTaskCount(), 0u);
    EXPECT_FALSE(loop.nextFireTime().has_value());
    loop.runOnce();
    EXPECT_EQ(ran, 0);
}

// ---- the main loop -------------------------------------------------------

namespace {
// RunLoop::main() is shared by every test, so it is reset in both SetUp and TearDown to keep work
// from leaking between tests.
class RunLoopMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
    }
    void TearDown() override { RunLoop::main().reset(); }
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};
}  // namespace

TEST_F(RunLoopMainTest, TheTestThreadIsTheMainThread) {
    // The thread that runs the tests counts as the main thread.
    EXPECT_TRUE(RunLoop::isMainThread());
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), 0.0);
    clock->advance(2);
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), 2.0);
}

TEST_F(RunLoopMainTest, PerformAndWaitOnTheMainThreadRunsAtOnce) {
    bool ran = false;
    // With wait set on the main thread, the call runs at once instead of being queued, as the zero
    // pending count shows.
    RunLoop::performOnMain([&] { ran = RunLoop::isMainThread(); }, true);
    EXPECT_TRUE(ran);
    EXPECT_EQ(RunLoop::main().pendingTaskCount(), 0u);
}

TEST_F(RunLoopMainTest, PerformWithoutWaitOnTheMainThreadIsQueued) {
    bool ran = false;
    // Without wait it is queued even on the main thread, and runs only on the next turn.
    RunLoop::performOnMain([&] { ran = true; }, false);
    EXPECT_FALSE(ran);
    RunLoop::main().runOnce();
    EXPECT_TRUE(ran);
}

// ---- threads (ctest label "tsan") ------------------------------------------

namespace {
// Same main-loop fixture; only the suite name differs.
class RunLoopThreadsTest : public RunLoopMainTest {};
}  // namespace

TEST_F(RunLoopThreadsTest, PerformAndWaitFromAWorkerBlocksUntilTheMainLoopRanIt) {
    int value = 0;  // written on the main thread, read by the worker after the wait
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> workerReturned{false};
    int seenByWorker = -1;
    std::thread worker([&, activity = foundation::BackgroundActivity()] {
        RunLoop::performOnMain(
            [&] {
                ranOnMain = RunLoop::isMainThread();
                // value is a plain int: the worker reads it only after the blocking call returns,
                // so the write on the main thread comes before that read.
                value = 42;
            },
            true);
        seenByWorker = value;
        workerReturned = true;
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return workerReturned.load(); },
                                         RunLoop::main().now() + 20));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(seenByWorker, 42);
}

TEST_F(RunLoopThreadsTest, PerformAndWaitFromAWorkerDoesNotReturnBeforeTheLoopRuns) {
    std::atomic<bool> returned{false};
    std::atomic<bool> ran{false};
    std::thread worker([&, activity = foundation::BackgroundActivity()] {
        RunLoop::performOnMain([&] { ran = true; }, true);
        returned = true;
    });
    // Waits until the worker's call is queued; until the loop turns, the worker stays blocked.
    ASSERT_TRUE(testsupport::eventually([] { return RunLoop::main().pendingTaskCount() == 1; }));
    EXPECT_FALSE(returned);
    EXPECT_FALSE(ran);
    RunLoop::main().runOnce();
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(returned);
}

TEST_F(RunLoopThreadsTest, AWaitingWorkerIsReleasedWhenTheLoopDropsItsCall) {
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&, activity = foundation::BackgroundActivity()] {
        RunLoop::performOnMain([&] { ran = true; }, true);
        returned = true;
    });
    ASSERT_TRUE(testsupport::eventually([] { return RunLoop::main().pendingTaskCount() == 1; }));
    // Dropping the queued call must still release the waiting worker, without running the call.
    RunLoop::main().reset();
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopThreadsTest, PerformOnMainWithoutWaitFromAWorkerRunsOnTheMainThread) {
    std::atomic<int> onMain{0};
    std::thread worker([&, activity = foundation::BackgroundActivity()] {
        for (int i = 0; i < 10; ++i) {
            // A call that ran off the main thread would add 1000 and push the total past 10.
            RunLoop::performOnMain([&] { onMain += RunLoop::isMainThread() ? 1 : 1000; }, false);
        }
    });
    EXPECT_TRUE(
        RunLoop::main().runUntil([&] { return onMain.load() >= 10; }, RunLoop::main().now() + 20));
    worker.join();
    EXPECT_EQ(onMain.load(), 10);
}

TEST_F(RunLoopThreadsTest, TasksPostedFromManyThreadsWakeASleepingLoop) {
    RunLoop::main().setClock(std::make_shared<foundation::SystemClock>());
    constexpr int kThreads = 4, kEach = 200;
    // Tasks run only on the main thread, so count, lastSeen and inOrder need no atomics.
    int count = 0;  // main thread only
    std::vector<int> lastSeen(kThreads, -1);
    bool inOrder = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                RunLoop::main().post([&, t, i] {
                    // Each producer's tasks must arrive in the order it posted them, though the
                    // four threads' tasks interleave.
                    if (lastSeen[t] != i - 1) inOrder = false;
                    lastSeen[t] = i;
                    ++count;
                });
            }
        });
    }
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return count == kThreads * kEach; },
                                         RunLoop::main().now() + 20));
    for (auto& t : threads) t.join();
    EXPECT_TRUE(inOrder);  // each thread's tasks stay in FIFO order
}

TEST_F(RunLoopThreadsTest, TimerScheduledFromAWorkerWakesTheLoop) {
    RunLoop::main().setClock(std::make_shared<foundation::SystemClock>());
    bool fired = false;
    std::thread worker([&, activity = foundation::BackgroundActivity()] {
        // Scheduling from another thread must wake a runUntil that is sleeping on the real clock.
        RunLoop::main().scheduleTimer(0.01, false, [&] { fired = RunLoop::isMainThread(); });
    });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return fired; }, RunLoop::main().now() + 20));
    worker.join();
}

TEST_F(RunLoopThreadsTest, StopFromAnotherThreadEndsRun) {
    RunLoop::main().setClock(std::make_shared<foundation::SystemClock>());
    std::atomic<bool> running{false};
    RunLoop::main().post([&] { running = true; });
    std::thread stopper([&] {
        // The stopper waits until run is turning before it calls stop.
        testsupport::eventually([&] { return running.load(); });
        RunLoop::main().stop();
    });
    RunLoop::main().run();
    stopper.join();
    EXPECT_TRUE(running);
}

TEST_F(RunLoopThreadsTest, ManualClockRunUntilWaitsForWorkPostedByAnotherThread) {
    testsupport::Gate gate;
    bool delivered = false;
    std::thread worker([&, activity = foundation::BackgroundActivity()] {
        gate.wait();
        RunLoop::performOnMain([&] { delivered = true; }, true);
    });
    // The gate opens from a main-loop task, so the worker posts only once runUntil is running; on
    // a manual clock with no timer, runUntil must wait for it rather than give up.
    RunLoop::main().post([&] { gate.open(); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delivered; }, RunLoop::main().now() + 20));
    worker.join();
}

TEST_F(RunLoopThreadsTest, TimerInvalidatedFromAnotherThreadDoesNotFire) {
    int fired = 0;
    auto timer = RunLoop::main().scheduleTimer(1.0, true, [&] { ++fired; });
    // Invalidated from another thread before the loop ever turns.
    std::thread worker([&, activity = foundation::BackgroundActivity()] { timer->invalidate(); });
    worker.join();
    clock->advance(5);
    RunLoop::main().runOnce();
    EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopThreadsTest, ManualClockStandsStillWhileBackgroundWorkRuns) {
    bool timerFired = false;
    RunLoop::main().scheduleTimer(1.0, false, [&] { timerFired = true; });
    testsupport::Gate gate;
    bool delivered = false;
    double deliveredAt = -1;
    // detachNewThread counts as background activity, as the check on backgroundActivityCount below
    // relies on.
    foundation::detachNewThread([&] {
        gate.wait();
        RunLoop::performOnMain(
            [&] {
                delivered = true;
                deliveredAt = RunLoop::main().now();
            },
            true);
    });
    RunLoop::main().post([&] { gate.open(); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return delivered; }, 10));
    // Delivered at time 0 with the 1.0 timer unfired: runUntil did not move the manual clock while
    // the thread was alive.
    EXPECT_DOUBLE_EQ(deliveredAt, 0.0);
    EXPECT_FALSE(timerFired);
    ASSERT_TRUE(testsupport::eventually([] { return foundation::backgroundActivityCount() == 0; }));
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return timerFired; }, 10));
    // Once no activity remains, runUntil jumps the clock to the timer at 1.0.
    EXPECT_DOUBLE_EQ(RunLoop::main().now(), 1.0);
}
