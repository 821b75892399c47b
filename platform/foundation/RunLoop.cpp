/*
 * Runs one thread's queued tasks, after-event calls and timers, with every queue held under one
 * mutex. Any thread adds work under the lock and then calls wake(), which bumps a generation
 * counter, notifies the condition variable and calls the host's handler outside the lock. On the
 * loop's thread, runOnce fixes the time, task count and sequence limit, then runs after-event
 * calls, those tasks and the due timers; runEvent follows each task or callback with the
 * after-event calls it queued. Timer locks are never taken before the loop's, and callbacks run
 * outside the loop's lock.
 */
#include "platform/foundation/RunLoop.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"

namespace foundation {
namespace {

// The kernel thread id, compared with thread_. On Linux the initial thread's id equals the process
// id, which main() relies on.
pid_t currentTid() {
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Repeating timers never spin faster than this.
constexpr double kMinRepeatInterval = 1e-4;

// True when p came from a non-null shared pointer, even one whose object is gone: a default weak
// pointer has no control block, so neither comparison holds only when p has none either. An owner
// that died before the timer was made still blocks it.
bool hasControlBlock(const std::weak_ptr<const void>& p) {
    std::weak_ptr<const void> empty;
    return p.owner_before(empty) || empty.owner_before(p);
}

// Releases a perform-and-wait caller when the queued call has run or has
// been dropped without running.
struct WaitState {
    std::mutex mutex;
    std::condition_variable cv;
    // Set before notifying and tested by wait's predicate, so a signal that arrives before wait()
    // starts, or a spurious wakeup, is handled.
    bool done = false;
    void signal() {
        std::lock_guard lock(mutex);
        done = true;
        cv.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return done; });
    }
};

// Signals from its destructor, so the waiter is released whether the queued call ran or was
// dropped by reset() or the destructor. Being non-copyable, it rides in a shared pointer inside
// the copyable task, and the signal comes when the last copy of the task dies.
struct SignalOnDestroy {
    explicit SignalOnDestroy(std::shared_ptr<WaitState> s) : state(std::move(s)) {}
    SignalOnDestroy(const SignalOnDestroy&) = delete;
    SignalOnDestroy& operator=(const SignalOnDestroy&) = delete;
    ~SignalOnDestroy() { state->signal(); }
    std::shared_ptr<WaitState> state;
};

}  // namespace

// ---- Timer ----------------------------------------------------------------

Timer::Timer(Private, double interval, bool repeats, std::uint64_t seq, const void* target,
             std::weak_ptr<const void> owner, TimerCallback fn)
    : fn_(std::move(fn)),
      interval_(interval),
      repeats_(repeats),
      seq_(seq),
      target_(target),
      hasOwner_(hasControlBlock(owner)),
      owner_(std::move(owner)) {}

void Timer::invalidate() {
    std::optional<TimerCallback> released;
    {
        std::lock_guard lock(mutex_);
        valid_ = false;
        released.swap(fn_);
    }
    // The callback's captures are released here, outside the lock.
}

// An expired owner makes the timer invalid even before invalidate(); popDueTimer drops such timers
// and nextFireTime skips them.
bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    if (!valid_) return false;
    return !hasOwner_ || !owner_.expired();
}

std::optional<std::pair<TimerCallback, std::shared_ptr<const void>>> Timer::prepareFire() {
    std::shared_ptr<const void> keep;
    // The owner is locked before the timer's mutex is taken, and invalidate() runs without that
    // mutex held because it takes it itself.
    if (hasOwner_) {
        keep = owner_.lock();
        if (!keep) {
            invalidate();
            return std::nullopt;
        }
    }
    std::optional<TimerCallback> released;
    std::optional<std::pair<TimerCallback, std::shared_ptr<const void>>> result;
    {
        std::lock_guard lock(mutex_);
        if (!valid_ || !fn_) return std::nullopt;
        // The callback is copied, not moved: a repeating timer keeps fn_, and a one-shot or
        // self-invalidating timer still has this copy to run after fn_ is released.
        result.emplace(*fn_, std::move(keep));
        if (!repeats_) {
            valid_ = false;
            released.swap(fn_);
        }
    }
    return result;
}

// ---- RunLoop --------------------------------------------------------------

RunLoop::RunLoop() : clock_(std::make_shared<SystemClock>()), thread_(currentTid()) {}

// Queues are swapped out under the lock and destroyed outside it, so task captures die without the
// lock held and any perform-and-wait caller is released. Timers are invalidated so outside handles
// see them as dead.
RunLoop::~RunLoop() {
    std::deque<Task> tasks, after;
    std::map<TimerKey, TimerHandle> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        after.swap(afterEvent_);
        timers.swap(timers_);
    }
    for (auto& [key, timer] : timers) timer->invalidate();
}

RunLoop& RunLoop::main() {
    // Leaked on purpose: detached threads may still post while the process exits.
    static RunLoop* loop = [] {
        auto* l = new RunLoop();
        l->thread_.store(::getpid());  // the process's initial thread
        return l;
    }();
    return *loop;
}

bool RunLoop::isMainThread() {
    return main().isCurrentThread();
}

void RunLoop::performOnMain(Task fn, bool waitUntilDone) {
    main().perform(std::move(fn), waitUntilDone);
}

void RunLoop::bindToCurrentThread() {
    thread_.store(currentTid());
}

bool RunLoop::isCurrentThread() const {
    return thread_.load() == currentTid();
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    {
        std::lock_guard lock(mutex_);
        clock_ = std::move(clock);
    }
    wake();
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

double RunLoop::now() const {
    return clock()->now();
}

void RunLoop::wake() {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        ++postGeneration_;
        handler = wakeUpHandler_;
    }
    cv_.notify_all();
    if (handler) handler();
}

void RunLoop::post(Task fn) {
    if (!fn) return;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(fn));
    }
    wake();
}

void RunLoop::perform(Task fn, bool waitUntilDone) {
    if (!fn) return;
    if (!waitUntilDone) {
        post(std::move(fn));
        return;
    }
    // Waiting on the loop's own thread for a task only that thread could run would never return,
    // so the call runs inline.
    if (isCurrentThread()) {
        runCatchingAll(fn, "a perform-and-wait call");
        return;
    }
    auto state = std::make_shared<WaitState>();
    auto signal = std::make_shared<SignalOnDestroy>(state);
    post([fn = std::move(fn), signal = std::move(signal)] { fn(); });
    state->wait();
}

void RunLoop::afterCurrentEvent(Task fn) {
    if (!fn) return;
    // Off the loop's thread there is no current event to follow, so the call is queued as an
    // ordinary task.
    if (!isCurrentThread()) {
        post(std::move(fn));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        afterEvent_.push_back(std::move(fn));
    }
    wake();
}

TimerHandle RunLoop::scheduleTimer(double interval, bool repeats, TimerCallback fn,
                                   std::weak_ptr<const void> owner) {
    return addTimer(interval, repeats, nullptr, std::move(owner), std::move(fn));
}

TimerHandle RunLoop::performAfterDelay(const void* target, double delay, Task fn) {
    return scheduleDelayed(target, delay, std::move(fn), {});
}

TimerHandle RunLoop::scheduleDelayed(const void* target, double delay, Task fn,
                                     std::weak_ptr<const void> owner) {
    if (!fn) fn = [] {};
    return addTimer(delay, false, target, std::move(owner),
                    TimerCallback([fn = std::move(fn)] { fn(); }));
}

TimerHandle RunLoop::addTimer(double interval, bool repeats, const void* target,
                              std::weak_ptr<const void> owner, TimerCallback fn) {
    // Negative or NaN intervals become 0; a repeating timer with 0 then gets kMinRepeatInterval.
    if (!(interval >= 0)) interval = 0;  // also NaN
    if (repeats) interval = std::max(interval, kMinRepeatInterval);
    // now() takes mutex_ itself, and std::mutex is not recursive, so the fire time is read before
    // locking.
    double fireTime = now() + interval;
    TimerHandle timer;
    {
        std::lock_guard lock(mutex_);
        // The sequence number orders timers with equal fire times by scheduling order and keeps
        // every map key distinct.
        std::uint64_t seq = nextSeq_++;
        timer = std::make_shared<Timer>(Timer::Private{}, interval, repeats, seq, target,
                                        std::move(owner), std::move(fn));
        timers_.emplace(TimerKey{fireTime, seq}, timer);
    }
    wake();
    return timer;
}

void RunLoop::cancelPerformRequests(const void* target) {
    // Timers from scheduleTimer have a null target, so a null argument would otherwise cancel all
    // of them.
    if (!target) return;
    std::vector<TimerHandle> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->second->target_ == target) {
                cancelled.push_back(std::move(it->second));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& t : cancelled) t->invalidate();
}

void RunLoop::runEvent(const std::function<void()>& fn) {
    runCatchingAll(fn, "a run loop task");
    drainAfterEvent();
}

// Pops one call at a time and drops the lock while it runs, so a call can queue further calls (run
// in this same drain) and other threads can post meanwhile.
bool RunLoop::drainAfterEvent() {
    bool ran = false;
    while (true) {
        Task fn;
        {
            std::lock_guard lock(mutex_);
            if (afterEvent_.empty()) break;
            fn = std::move(afterEvent_.front());
            afterEvent_.pop_front();
        }
        runCatchingAll(fn, "a run loop after-event call");
        ran = true;
    }
    return ran;
}

std::optional<RunLoop::Task> RunLoop::popTask() {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return std::nullopt;
    Task fn = std::move(tasks_.front());
    tasks_.pop_front();
    return fn;
}

std::optional<std::pair<double, TimerHandle>> RunLoop::popDueTimer(double t,
                                                                   std::uint64_t seqLimit) {
    std::vector<TimerHandle> dead;  // released outside the lock
    std::optional<std::pair<double, TimerHandle>> found;
    {
        std::lock_guard lock(mutex_);
        // Walks timers in key order up to the first one due after t, removing invalid ones on the
        // way. A timer with a sequence at or above seqLimit was scheduled during this turn and is
        // skipped but kept, so a zero-delay timer added by a callback waits for the next turn.
        for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= t;) {
            if (!it->second->isValid()) {
                dead.push_back(std::move(it->second));
                it = timers_.erase(it);
                continue;
            }
            if (it->first.second < seqLimit) {
                found.emplace(it->first.first, std::move(it->second));
                timers_.erase(it);
                break;
            }
            ++it;
        }
    }
    for (auto& d : dead) d->invalidate();
    return found;
}

void RunLoop::fireTimer(double fireTime, const TimerHandle& timer, double t) {
    auto call = timer->prepareFire();
    if (!call) return;
    // The repeating timer goes back into the queue before its callback runs, so a callback that
    // invalidates it leaves an entry popDueTimer later removes; its new time is always after t.
    if (timer->repeats_) {
        // Keeps its beat; a late timer fires once for all the beats it missed.
        double next = fireTime + timer->interval_;
        if (next <= t) {
            // Example: fireTime 10, interval 1, t 13.5: next 11 is late, missed = floor(3.5) = 3,
            // next = 10 + 4 × 1 = 14; the missed beats fire only once, now.
            double missed = std::floor((t - fireTime) / timer->interval_);
            next = fireTime + (missed + 1) * timer->interval_;
            // If rounding leaves the computed beat at or before t, the next beat counts from t
            // instead.
            if (next <= t) next = t + timer->interval_;
        }
        std::lock_guard lock(mutex_);
        timers_.emplace(TimerKey{next, timer->seq_}, timer);
    }
    Timer& ref = *timer;
    // Captures by reference, which holds because runEvent calls it before returning; call->second
    // keeps the owner alive until then.
    runEvent([&] { call->first(ref); });
}

bool RunLoop::runOnce() {
    // Time, sequence limit and task count are fixed at the start, so tasks posted and timers
    // scheduled during this turn wait for the next one and self-reposting work cannot keep a turn
    // going.
    double t = now();
    std::uint64_t seqLimit;
    std::size_t taskCount;
    {
        std::lock_guard lock(mutex_);
        seqLimit = nextSeq_;
        taskCount = tasks_.size();
    }
    bool ran = drainAfterEvent();
    for (std::size_t i = 0; i < taskCount; ++i) {
        auto task = popTask();
        if (!task) break;
        runEvent(*task);
        ran = true;
    }
    // Due timers are popped one at a time with the lock released between them, so a callback may
    // invalidate or schedule timers.
    while (auto due = popDueTimer(t, seqLimit)) {
        fireTimer(due->first, due->second, t);
        ran = true;
    }
    return ran;
}

std::optional<double> RunLoop::nextFireTimeLocked() const {
    // Keys sort by fire time, so the first valid entry is the earliest; invalid entries are
    // skipped here and left for popDueTimer to remove.
    for (const auto& [key, timer] : timers_) {
        if (timer->isValid()) return key.first;
    }
    return std::nullopt;
}

std::optional<double> RunLoop::nextFireTime() const {
    std::lock_guard lock(mutex_);
    return nextFireTimeLocked();
}

std::size_t RunLoop::pendingTaskCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size() + afterEvent_.size();
}

bool RunLoop::hasWorkDue(double t) const {
    std::lock_guard lock(mutex_);
    if (!tasks_.empty() || !afterEvent_.empty()) return true;
    auto next = nextFireTimeLocked();
    return next && *next <= t;
}

// Only queued tasks and after-event calls end this wait; timers and wake() calls without new work
// do not.
bool RunLoop::waitForPost(double maxSeconds) {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !tasks_.empty() || !afterEvent_.empty(); };
    if (ready()) return true;
    if (!(maxSeconds > 0)) return false;
    // Zero, negative or NaN maxSeconds returned above; an infinite one waits at most one day per
    // call.
    maxSeconds = std::min(maxSeconds, 3600.0 * 24);
    return cv_.wait_for(lock, std::chrono::duration<double>(maxSeconds), ready);
}

void RunLoop::waitForWork(double maxSeconds) {
    waitForWork(maxSeconds, true);
}

void RunLoop::waitForWork(double maxSeconds, bool wakeOnStop) {
    std::unique_lock lock(mutex_);
    // Any wake() after this snapshot changes the generation and ends the wait, so a new, sooner
    // timer, a clock change or a stop is noticed.
    std::uint64_t generation = postGeneration_;
    // Read through clock_ because now() would lock mutex_ again. The time to the next timer is
    // measured on this clock but waited in real time.
    auto clock = clock_;
    double t = clock->now();
    auto next = nextFireTimeLocked();
    double wait = maxSeconds;
    if (next) wait = std::min(wait, *next - t);
    auto ready = [&] {
        // runUntil passes false: a stop meant for run() stays set while it runs and would
        // otherwise end every wait at once, keeping it spinning.
        return !tasks_.empty() || !afterEvent_.empty() || (wakeOnStop && stopRequested_) ||
               postGeneration_ != generation;
    };
    if (ready() || !(wait > 0)) return;
    wait = std::min(wait, 3600.0 * 24);
    cv_.wait_for(lock, std::chrono::duration<double>(wait), ready);
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double deadline) {
    // Waits are cut into short slices so that a predicate made true by
    // another thread without posting anything is still seen soon.
    constexpr double kSlice = 0.005;
    std::optional<std::chrono::steady_clock::time_point> frozenSince;
    while (true) {
        if (pred()) return true;
        runOnce();
        if (pred()) return true;
        auto clock = this->clock();
        double t = clock->now();
        // Fetched each turn because setClock may replace the clock from another thread; a
        // ManualClock selects the manual path below.
        auto* manual = dynamic_cast<ManualClock*>(clock.get());
        // Before looking for due work: work that is always due (a task that
        // queues itself, a timer slower than its interval) must not keep a
        // running clock's caller past its deadline.
        if (!manual && t >= deadline) return false;
        // Read before looking for due work: background work that posts its
        // result and ends between the two looks is then still seen as running
        // (and its post is found on the next turn) instead of letting the
        // manual clock jump past it.
        std::size_t inFlight = manual ? backgroundActivityCount() : 0;
        if (hasWorkDue(t)) continue;
        if (!manual) {
            auto next = nextFireTime();
            double until = next ? std::min(*next, deadline) : deadline;
            // Waits at most one slice, and never past the next timer or the deadline.
            waitForWork(std::min(until - t, kSlice), false);
            continue;
        }
        // Manual clock: time stands still while background work is in flight,
        // so that work takes no time on the test's clock.
        if (inFlight > 0 || backgroundActivityCount() > 0) {
            auto real = std::chrono::steady_clock::now();
            if (!frozenSince) frozenSince = real;
            // Example: with the 30 s limit, background work still running 30 real seconds after
            // the freeze began no longer holds the clock.
            if (real - *frozenSince < std::chrono::duration<double>(manualClockFreezeLimit)) {
                waitForPost(kSlice);
                continue;
            }
            logWarning(
                "run loop: background work still running after %.0f s; the manual clock "
                "moves on",
                manualClockFreezeLimit);
        } else {
            // The freeze limit counts the whole stretch of running work, not
            // each step of the clock.
            frozenSince.reset();
        }
        // Reached only once background work is done or the freeze limit is spent, so a manual
        // clock never gives up at the deadline while waiting on it.
        if (t >= deadline) return false;
        auto next = nextFireTime();
        if (next && *next <= deadline) {
            // The clock jumps to the next timer, never backwards if that timer is already overdue,
            // and the loop turns again to fire it.
            manual->set(std::max(*next, t));
            continue;
        }
        // No timer before the deadline: the clock jumps there, one last turn runs whatever that
        // makes due, and pred() decides the result.
        manual->set(deadline);
        runOnce();
        return pred();
    }
}

void RunLoop::run() {
    // A stop() made before run() is kept: clearing it here would lose a
    // request made just as the loop starts.
    while (true) {
        runOnce();
        {
            std::lock_guard lock(mutex_);
            // The stop is consumed so the next run() runs normally.
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        // Due work skips the wait; otherwise it sleeps up to an hour, and any wake(), stop
        // included, cuts it short.
        if (hasWorkDue(now())) continue;
        waitForWork(3600);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake();
}

// wake() copies the handler under the lock and calls it outside, so the handler may call back into
// the loop.
void RunLoop::setWakeUpHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    wakeUpHandler_ = std::move(handler);
}

// Like the destructor, but the loop stays usable: the clock returns to SystemClock, a pending stop
// is cleared and the caller becomes the loop's thread. Dropped tasks release their
// perform-and-wait callers.
void RunLoop::reset() {
    std::deque<Task> tasks, after;
    std::map<TimerKey, TimerHandle> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        after.swap(afterEvent_);
        timers.swap(timers_);
        stopRequested_ = false;
        clock_ = std::make_shared<SystemClock>();
    }
    bindToCurrentThread();
    for (auto& [key, timer] : timers) timer->invalidate();
}

void assertMainThread(const char* where) {
    // Checks and aborts in every build; the header's macro removes the call under NDEBUG.
    if (RunLoop::isMainThread()) return;
    logError("%s must be called on the main thread", where ? where : "this");
    std::abort();
}

}  // namespace foundation
