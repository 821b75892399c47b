#pragma once
// The main run loop: tasks, timers and delayed calls of the main thread.
//
//   auto& loop = foundation::RunLoop::main();
//   loop.post([] { ... });                               // FIFO, from any thread
//   auto t = loop.scheduleTimer(0.5, true, [](foundation::Timer& timer) { ... },
//                               weakOwner);              // never fires once the owner is gone
//   t->invalidate();
//   foundation::RunLoop::performOnMain([] { ... }, /*waitUntilDone=*/true);
//   loop.performAfterDelay(this, 1.0, [this] { ... });
//   loop.cancelPerformRequests(this);                    // e.g. in ~X()
//   loop.afterCurrentEvent([] { ... });                  // once the current task has returned
//
// Tests drive the loop with a manual clock and no sleeping:
//   auto clock = std::make_shared<foundation::ManualClock>();
//   loop.reset(); loop.setClock(clock);
//   loop.runUntil([&] { return done; }, loop.now() + 5);
// Work on threads of one's own (not detachNewThread nor an OperationQueue)
// holds a foundation::BackgroundActivity (Thread.h) while it runs, so that a
// manual-clock runUntil waits for it instead of jumping to the deadline.
//
// Order within one turn (runOnce): "after the current event" calls left by
// code outside the loop, then the tasks that were queued when the turn began
// (FIFO), then the timers that were due when it began, by fire time and then
// by scheduling order. After every task or timer callback, the
// afterCurrentEvent calls it made run, before anything else.
//
// The main loop's thread is the process's initial thread until
// bindToCurrentThread() moves it. performOnMain(fn, true) on that thread runs
// fn at once; performOnMain(fn, false) always queues it (as the platform
// does). Never wait on the main thread for work that itself waits for the
// main thread (use runUntil instead).
//
// Exceptions escaping a task or callback are caught and logged: nothing
// throws across the run loop. Every member is safe to call from any thread,
// except the ones that run the loop (runOnce, runUntil, run), which belong
// to the loop's thread.

#include <sys/types.h>

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/foundation/Clock.h"

namespace foundation {

class RunLoop;
class Timer;

// A timer callback: takes the timer (so it can invalidate itself) or nothing.
class TimerCallback {
  public:
    template <class F>
    requires std::invocable<F&, Timer&> TimerCallback(F f) : fn_(std::move(f)) {}
    template <class F>
    requires(std::invocable<F&> && !std::invocable<F&, Timer&>) TimerCallback(F f)
        : fn_([f = std::move(f)](Timer&) mutable { f(); }) {}

    void operator()(Timer& t) const { fn_(t); }
    explicit operator bool() const { return static_cast<bool>(fn_); }

  private:
    std::function<void(Timer&)> fn_;
};

// A timer scheduled on a run loop. The loop holds it until it is
// invalidated or, when one-shot, has fired: dropping the handle does not
// stop it; invalidate() does, from any thread, and releases the callback.
class Timer {
  public:
    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

  private:
    friend class RunLoop;
    struct Private {};

  public:
    Timer(Private, double interval, bool repeats, std::uint64_t seq, const void* target,
          std::weak_ptr<const void> owner, TimerCallback fn);

  private:
    // The callback to call now, or nothing when the timer must not fire
    // (invalidated, or its owner is gone). Keeps the owner alive meanwhile.
    std::optional<std::pair<TimerCallback, std::shared_ptr<const void>>> prepareFire();

    mutable std::mutex mutex_;
    bool valid_ = true;
    std::optional<TimerCallback> fn_;
    const double interval_;
    const bool repeats_;
    const std::uint64_t seq_;
    const void* const target_;
    const bool hasOwner_;
    const std::weak_ptr<const void> owner_;
};

using TimerHandle = std::shared_ptr<Timer>;

class RunLoop {
  public:
    using Task = std::function<void()>;

    // A loop bound to the constructing thread, on the system clock.
    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The process-wide main loop (never destroyed).
    static RunLoop& main();
    static bool isMainThread();
    // main().perform(fn, waitUntilDone).
    static void performOnMain(Task fn, bool waitUntilDone);

    // Makes the calling thread this loop's thread (for the main loop: the
    // main thread). For tests and for a host that runs the loop elsewhere.
    void bindToCurrentThread();
    bool isCurrentThread() const;

    void setClock(std::shared_ptr<Clock> clock);
    std::shared_ptr<Clock> clock() const;
    double now() const;

    // Queues fn (FIFO) and wakes the loop.
    void post(Task fn);
    // On this loop's thread with wait: runs fn at once. Otherwise queues it;
    // with wait, blocks until the loop has run it (or dropped it).
    void perform(Task fn, bool waitUntilDone);
    // On the loop's thread: runs fn once the current task or callback has
    // returned, before anything else queued. Elsewhere: same as post.
    void afterCurrentEvent(Task fn);

    // Fires after `interval` seconds on the loop's clock; repeating timers
    // then every `interval` (a late timer fires once, then keeps its beat).
    // With an owner (a weak pointer, or a shared pointer converted to one),
    // the timer never fires once the owner is gone, and holds the owner
    // alive while its callback runs.
    TimerHandle scheduleTimer(double interval, bool repeats, TimerCallback fn,
                              std::weak_ptr<const void> owner = {});

    // A one-shot call after `delay` seconds, cancelled by cancelPerformRequests
    // with the same target (an identity: pass the same pointer both times).
    TimerHandle performAfterDelay(const void* target, double delay, Task fn);
    // The same with a shared target: its identity is target.get(), and the
    // call is dropped once the target is gone.
    template <class T>
    TimerHandle performAfterDelay(const std::shared_ptr<T>& target, double delay, Task fn) {
        return scheduleDelayed(static_cast<const void*>(target.get()), delay, std::move(fn),
                               std::weak_ptr<const void>(target));
    }
    void cancelPerformRequests(const void* target);
    template <class T>
    void cancelPerformRequests(const std::shared_ptr<T>& target) {
        cancelPerformRequests(static_cast<const void*>(target.get()));
    }

    // Runs what is due (see the order above); true when it ran anything.
    bool runOnce();
    // Runs the loop until pred() is true (true) or the deadline, in the
    // loop's clock, has passed (false).
    // With a ManualClock: while background work is in flight (threads of
    // detachNewThread, operations of any OperationQueue, BackgroundActivity
    // tokens; at most manualClockFreezeLimit seconds of real time) the clock
    // stands still and the loop waits for what that work posts; otherwise,
    // when nothing is due, the clock jumps to the next timer, never beyond
    // the deadline. With another clock it sleeps until work arrives.
    bool runUntil(const std::function<bool()>& pred, double deadline);
    // Runs until stop() (from any thread, or from a task). A stop() made
    // while the loop was not running ends the next run() after one turn.
    void run();
    void stop();

    // Real seconds a manual-clock runUntil waits for background work before
    // moving its clock on regardless (a thread that never ends).
    static constexpr double manualClockFreezeLimit = 30;

    // Blocks until a task is posted, a timer is due, stop() is called,
    // or maxSeconds of real time have passed. For hosts with their own loop.
    void waitForWork(double maxSeconds);
    // Called on the posting thread whenever work is added, so that a host
    // blocked in its own event wait can wake up. Empty: none.
    void setWakeUpHandler(std::function<void()> handler);

    // The fire time of the next valid timer, if any.
    std::optional<double> nextFireTime() const;
    std::size_t pendingTaskCount() const;

    // Drops every task, timer and delayed call, restores the system clock,
    // clears a pending stop and binds the calling thread. For tests.
    void reset();

  private:
    using TimerKey = std::pair<double, std::uint64_t>;

    TimerHandle scheduleDelayed(const void* target, double delay, Task fn,
                                std::weak_ptr<const void> owner);
    TimerHandle addTimer(double interval, bool repeats, const void* target,
                         std::weak_ptr<const void> owner, TimerCallback fn);
    void wake();
    void runEvent(const std::function<void()>& fn);
    bool drainAfterEvent();
    std::optional<Task> popTask();
    // The earliest valid timer due at `t` scheduled before `seqLimit`,
    // removed from the queue, with its fire time.
    std::optional<std::pair<double, TimerHandle>> popDueTimer(double t, std::uint64_t seqLimit);
    void fireTimer(double fireTime, const TimerHandle& timer, double t);
    bool hasWorkDue(double t) const;  // takes the lock
    std::optional<double> nextFireTimeLocked() const;
    void waitForWork(double maxSeconds, bool wakeOnStop);
    // Waits in real time for a posted task; true when one arrived.
    bool waitForPost(double maxSeconds);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Task> tasks_;
    std::deque<Task> afterEvent_;
    std::map<TimerKey, TimerHandle> timers_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t postGeneration_ = 0;
    bool stopRequested_ = false;
    std::shared_ptr<Clock> clock_;
    std::function<void()> wakeUpHandler_;
    std::atomic<pid_t> thread_;
};

// In debug builds, logs and aborts when not called on the main thread.
void assertMainThread(const char* where);
#ifndef NDEBUG
#define ZT_ASSERT_MAIN_THREAD() ::foundation::assertMainThread(__func__)
#else
#define ZT_ASSERT_MAIN_THREAD() ((void)0)
#endif

}  // namespace foundation
