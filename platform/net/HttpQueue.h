#pragma once
// A queue of HTTP requests run by one network thread of its own: at most
// `maxConcurrent` transfers at once, the others waiting in the order they
// were added. Requests normally go to the process-wide shared() queue.
//
// A queue must outlive the requests started on it; the shared one is never
// destroyed. Destroying another queue cancels what it still holds.

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

class HttpRequest;
class Transfer;

// What a request keeps of its queue: enough to wake the network thread
// when it is cancelled, and nothing once the queue is gone.
class QueueLink {
  public:
    explicit QueueLink(CURLM* multi) : multi_(multi) {}
    void wake();
    void close();

  private:
    std::mutex mutex_;
    CURLM* multi_;
};

class HttpQueue {
  public:
    static constexpr int kDefaultMaxConcurrent = 4;

    explicit HttpQueue(int maxConcurrent = kDefaultMaxConcurrent);
    ~HttpQueue();
    HttpQueue(const HttpQueue&) = delete;
    HttpQueue& operator=(const HttpQueue&) = delete;

    static HttpQueue& shared();

    int maxConcurrent() const { return maxConcurrent_; }
    // Transfers on the wire, and requests waiting for a place.
    int runningCount() const { return running_.load(); }
    int waitingCount() const { return waiting_.load(); }

  private:
    friend class HttpRequest;
    void add(std::unique_ptr<Transfer> transfer);
    const std::shared_ptr<QueueLink>& link() const { return link_; }

    void run();
    void admitWaiting(std::vector<std::unique_ptr<Transfer>>& active);
    void collectFinished(std::vector<std::unique_ptr<Transfer>>& active);
    void expireAndCancel(std::vector<std::unique_ptr<Transfer>>& active);
    void cancelWaiting();
    int pollTimeoutMs(const std::vector<std::unique_ptr<Transfer>>& active) const;
    std::unique_ptr<Transfer> take(std::vector<std::unique_ptr<Transfer>>& active,
                                   Transfer* transfer);

    const int maxConcurrent_;
    CURLM* multi_;
    std::shared_ptr<QueueLink> link_;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> pending_;  // guarded by mutex_
    std::atomic<bool> quit_{false};
    std::atomic<int> running_{0};
    std::atomic<int> waiting_{0};
    std::thread thread_;
};

}  // namespace net
