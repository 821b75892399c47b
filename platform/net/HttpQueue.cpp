/*
 * Runs HTTP transfers on a curl multi handle from one network thread of its own. add() appends to
 * the mutex-guarded pending deque and wakes the thread. run() repeats one cycle: drop cancelled
 * waiting requests, admit up to maxConcurrent_, perform, collect finished ones, end expired or
 * cancelled ones, admit again, then poll. The active vector lives only on that thread; running_
 * and waiting_ are atomics that other threads read. QueueLink lets requests wake the thread
 * safely, and close() nulls its handle before the multi handle is cleaned up.
 */
#include "platform/net/HttpQueue.h"

#include <algorithm>

#include "platform/foundation/Thread.h"
#include "platform/net/Transfer.h"

namespace net {

namespace {

// Without transfers the thread sleeps until woken; with some it wakes at
// least this often to check their time-outs and cancellations.
constexpr int kLongestPollMs = 1000;
// The upper bound on sleep while nothing is active; add() and cancellations wake the thread
// sooner.
constexpr int kIdlePollMs = 60 * 1000;

// call_once makes curl_global_init run once per process, even when several queues are built on
// different threads.
CURLM* makeMulti() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return curl_multi_init();
}

}  // namespace

// Under the mutex, so a wake cannot reach a multi handle that close() has already let go.
void QueueLink::wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
}

void QueueLink::close() {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
}

HttpQueue::HttpQueue(int maxConcurrent)
    : maxConcurrent_(std::max(1, maxConcurrent)),
      multi_(makeMulti()),
      link_(std::make_shared<QueueLink>(multi_)) {
    thread_ = std::thread([this] {
        foundation::setCurrentThreadName("net");
        run();
    });
}

HttpQueue::~HttpQueue() {
    // Stop order: set the flag, wake the poll, wait for the thread, close the link, and only then
    // free the multi handle.
    quit_ = true;
    link_->wake();
    thread_.join();
    link_->close();
    curl_multi_cleanup(multi_);
}

HttpQueue& HttpQueue::shared() {
    // Never destroyed: requests may still be delivered while the process ends.
    static HttpQueue* queue = new HttpQueue();
    return *queue;
}

void HttpQueue::add(std::unique_ptr<Transfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(transfer));
        ++waiting_;
    }
    link_->wake();
}

void HttpQueue::run() {
    std::vector<std::unique_ptr<Transfer>> active;
    // A second admit after collecting fills freed slots before sleeping, so waiting requests don't
    // sit out a whole poll.
    while (!quit_) {
        cancelWaiting();
        admitWaiting(active);
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        collectFinished(active);
        expireAndCancel(active);
        admitWaiting(active);
        curl_multi_poll(multi_, nullptr, 0, pollTimeoutMs(active), nullptr);
    }
    // take() detaches each transfer and removes it, so the loop ends.
    while (!active.empty()) {
        take(active, active.back().get())
            ->fail(HttpErrorKind::Cancelled, "the queue was destroyed");
    }
    std::lock_guard lock(mutex_);
    waiting_ = 0;
    for (auto& transfer : pending_) {
        transfer->fail(HttpErrorKind::Cancelled, "the queue was destroyed");
    }
}

void HttpQueue::cancelWaiting() {
    // Cancelled requests are gathered under the lock but failed after it is released.
    std::vector<std::unique_ptr<Transfer>> cancelled;
    {
        std::lock_guard lock(mutex_);
        for (auto it = pending_.begin(); it != pending_.end();) {
            if ((*it)->cancelled()) {
                cancelled.push_back(std::move(*it));
                it = pending_.erase(it);
                --waiting_;
            } else {
                ++it;
            }
        }
    }
    for (auto& transfer : cancelled) transfer->fail(HttpErrorKind::Cancelled, "cancelled");
}

void HttpQueue::admitWaiting(std::vector<std::unique_ptr<Transfer>>& active) {
    // Stops at capacity or when the deque is empty.
    while (static_cast<int>(active.size()) < maxConcurrent_) {
        std::unique_ptr<Transfer> next;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) break;
            next = std::move(pending_.front());
            pending_.pop_front();
            // Counted as running before it stops counting as waiting, so
            // that the two never add up to less than what the queue holds.
            running_ = static_cast<int>(active.size()) + 1;
            --waiting_;
        }
        // A request may be cancelled after the last sweep of the waiting
        // ones: it ends here without ever reaching the wire.
        if (next->cancelled()) {
            // The cancelled one no longer counts as running.
            running_ = static_cast<int>(active.size());
            next->fail(HttpErrorKind::Cancelled, "cancelled");
            continue;
        }
        // A transfer whose begin() returns false is not added to the active set.
        if (next->begin(multi_)) active.push_back(std::move(next));
        running_ = static_cast<int>(active.size());
    }
}

void HttpQueue::collectFinished(std::vector<std::unique_ptr<Transfer>>& active) {
    int left = 0;
    // Reads every queued message; only completions are handled.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURLcode code = message->data.result;
        Transfer* transfer = nullptr;
        // The Transfer is read back from the easy handle's private pointer, and a handle without
        // one is skipped.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        // A timed-out attempt that retry() accepts stays in the active set.
        if (code == CURLE_OPERATION_TIMEDOUT && transfer->retry(multi_)) continue;
        take(active, transfer)->finish(code);
    }
}

// Ended transfers are listed first and removed afterwards, because take() erases from the vector
// being iterated.
void HttpQueue::expireAndCancel(std::vector<std::unique_ptr<Transfer>>& active) {
    auto now = Transfer::Clock::now();
    std::vector<std::pair<Transfer*, HttpErrorKind>> ended;
    for (auto& transfer : active) {
        if (transfer->cancelled()) {
            ended.emplace_back(transfer.get(), HttpErrorKind::Cancelled);
        } else if (now >= transfer->deadline() && !transfer->retry(multi_)) {
            ended.emplace_back(transfer.get(), HttpErrorKind::TimedOut);
        }
    }
    for (auto [transfer, kind] : ended) {
        take(active, transfer)
            ->fail(kind, kind == HttpErrorKind::Cancelled ? "cancelled" : "the request timed out");
    }
}

// Out of the running set before its result is handed over, so that the
// counts are right by the time the main thread hears of it.
std::unique_ptr<Transfer> HttpQueue::take(std::vector<std::unique_ptr<Transfer>>& active,
                                          Transfer* transfer) {
    // Detached from the multi handle before it leaves the active set.
    transfer->detach(multi_);
    std::unique_ptr<Transfer> taken;
    for (auto it = active.begin(); it != active.end(); ++it) {
        if (it->get() == transfer) {
            taken = std::move(*it);
            active.erase(it);
            break;
        }
    }
    running_ = static_cast<int>(active.size());
    return taken;
}

int HttpQueue::pollTimeoutMs(const std::vector<std::unique_ptr<Transfer>>& active) const {
    if (active.empty()) return kIdlePollMs;
    long curlMs = -1;
    curl_multi_timeout(multi_, &curlMs);
    // Minus one means curl has no timer of its own, so the cap applies. Otherwise the shorter
    // wins: 2500 gives 1000, and 200 gives 200.
    long wait = curlMs < 0 ? kLongestPollMs : std::min<long>(curlMs, kLongestPollMs);
    auto now = Transfer::Clock::now();
    for (const auto& transfer : active) {
        // ceil turns a deadline 0.3 ms away into 1, not 0. A deadline already past clamps to 0, so
        // poll returns at once.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(transfer->deadline() - now);
        wait = std::min<long>(wait, std::max<long>(0, left.count()));
    }
    return static_cast<int>(wait);
}

}  // namespace net
