/*
 * Provides thread plumbing: optional enter and exit hooks wrapped around detached threads' work, a
 * shared catch-all for exceptions, and two atomic counters, of live detached threads and of
 * background activities. The run loop's manual-clock runUntil reads the activity count to decide
 * whether to hold its clock.
 */
#include "platform/foundation/Thread.h"

#include <pthread.h>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/foundation/Log.h"

namespace foundation {
namespace {

std::mutex& hooksMutex() {
    static std::mutex m;
    return m;
}

ThreadScopeHooks& hooksStore() {
    static ThreadScopeHooks hooks;
    return hooks;
}

// Returns a copy, so hooks run without the lock held and may even replace the hooks.
ThreadScopeHooks currentHooks() {
    std::lock_guard lock(hooksMutex());
    return hooksStore();
}

std::atomic<std::size_t> liveDetached{0};
std::atomic<std::size_t> activities{0};

}  // namespace

void setThreadScopeHooks(ThreadScopeHooks hooks) {
    std::lock_guard lock(hooksMutex());
    hooksStore() = std::move(hooks);
}

ThreadScope::ThreadScope() {
    auto hooks = currentHooks();
    if (hooks.enter) runCatchingAll(hooks.enter, "the thread scope's set-up");
}

ThreadScope::~ThreadScope() {
    auto hooks = currentHooks();
    if (hooks.exit) runCatchingAll(hooks.exit, "the thread scope's tear-down");
}

bool runCatchingAll(const std::function<void()>& fn, const char* what) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        logError("%s threw: %s", what ? what : "work", e.what());
    } catch (...) {
        logError("%s threw an unknown exception", what ? what : "work");
    }
    return false;
}

bool detachNewThread(std::function<void()> fn, std::string name, ThreadKind kind) {
    if (!fn) return false;
    // Counted on the calling thread before the thread starts, so a runUntil sees it as soon as
    // this returns; a Service thread ends its count at once and never holds the clock. If the
    // thread cannot start, the activity dies with the lambda and its count ends.
    BackgroundActivity activity;
    if (kind == ThreadKind::Service) activity.end();
    ++liveDetached;
    try {
        std::thread([fn = std::move(fn), name = std::move(name),
                     activity = std::move(activity)]() mutable {
            if (!name.empty()) setCurrentThreadName(name);
            {
                ThreadScope scope;
                runCatchingAll(fn, "a detached thread");
                fn = nullptr;  // captures die inside the scope
            }
            --liveDetached;
            activity.end();
        }).detach();
    } catch (const std::system_error& e) {
        --liveDetached;
        logError("cannot start a thread: %s", e.what());
        return false;
    }
    return true;
}

BackgroundActivity::BackgroundActivity() {
    ++activities;
}
BackgroundActivity::~BackgroundActivity() {
    end();
}
BackgroundActivity::BackgroundActivity(BackgroundActivity&& other) noexcept
    : active_(std::exchange(other.active_, false)) {}
BackgroundActivity& BackgroundActivity::operator=(BackgroundActivity&& other) noexcept {
    if (this != &other) {
        end();
        active_ = std::exchange(other.active_, false);
    }
    return *this;
}
void BackgroundActivity::end() {
    // exchange makes end() idempotent, and a moved-from token is inactive, so each token
    // decrements once.
    if (std::exchange(active_, false)) --activities;
}
std::size_t backgroundActivityCount() {
    return activities.load();
}

std::size_t detachedThreadCount() {
    return liveDetached.load();
}

void setCurrentThreadName(const std::string& name) {
    // Linux limits thread names to 15 bytes plus the terminator.
    std::string shortName = name.substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

}  // namespace foundation
