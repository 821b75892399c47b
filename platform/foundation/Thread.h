#pragma once
// Detached threads, each running inside a scope of its own.
//
//   foundation::detachNewThread([book] { book->countPages(); }, "pages");
//
// A scope stands for the platform's autorelease pool: the hooks set with
// setThreadScopeHooks run when a scope opens and closes (on the thread that
// opens it). detachNewThread runs its function inside a scope; so does each
// operation of an OperationQueue. Anything the function throws is caught and
// logged to standard error: an exception never ends the process.
//
// A detached thread cannot be joined: hand results over with
// RunLoop::performOnMain, and do not let the function use objects that may
// die before it ends (capture shared pointers). detachedThreadCount() lets
// tests and shutdown code see how many are still running.

#include <cstddef>
#include <functional>
#include <string>

namespace foundation {

struct ThreadScopeHooks {
    std::function<void()> enter;
    std::function<void()> exit;
};
// Process-wide; set it once at start-up, before threads are started.
void setThreadScopeHooks(ThreadScopeHooks hooks);

// Opens a scope for its lifetime.
class ThreadScope {
  public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

// Runs fn, catching and logging anything it throws; false when it threw.
// `what` names the work in the log line.
bool runCatchingAll(const std::function<void()>& fn, const char* what);

// Work: a thread that does a piece of work and ends (counts as background
// activity, see below). Service: a thread that lives on and waits (does not).
enum class ThreadKind { Work, Service };

// Starts fn on a new detached thread, inside a scope. `name` (at most 15
// bytes are kept) shows in debuggers. False when no thread could be made.
bool detachNewThread(std::function<void()> fn, std::string name = {},
                     ThreadKind kind = ThreadKind::Work);

// Detached threads started by detachNewThread that have not ended yet.
std::size_t detachedThreadCount();

// Background work in flight, as a manual-clock RunLoop::runUntil sees it:
// its clock stands still while the count is above zero. detachNewThread
// holds one for a Work thread's life and OperationQueue one per operation
// added and not yet finished; work on other threads holds one of its own.
// Movable; create it before starting the work, so that no gap is seen.
class BackgroundActivity {
  public:
    BackgroundActivity();
    ~BackgroundActivity();
    BackgroundActivity(BackgroundActivity&& other) noexcept;
    BackgroundActivity& operator=(BackgroundActivity&& other) noexcept;
    BackgroundActivity(const BackgroundActivity&) = delete;
    BackgroundActivity& operator=(const BackgroundActivity&) = delete;
    void end();  // early; the destructor then does nothing

  private:
    bool active_ = true;
};
std::size_t backgroundActivityCount();

// Names the calling thread (debuggers, ps); at most 15 bytes are kept.
void setCurrentThreadName(const std::string& name);

}  // namespace foundation
