#pragma once
// Thread hand-over helpers for the threaded foundation tests: no sleeping,
// every wait has a generous real-time bound so a fault fails instead of hanging.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

// A one-way gate: threads wait until it is opened.
class Gate {
  public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    // True when opened within the bound.
    bool wait(std::chrono::seconds bound = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, bound, [&] { return open_; });
    }
    bool isOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// Polls a condition that another thread makes true (yielding, not sleeping);
// true when it became true within the bound.
inline bool eventually(const std::function<bool()>& pred,
                       std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + bound;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace testsupport
