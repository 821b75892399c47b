/*
 * Runs Operation objects on a lazily grown pool of worker threads, with at most width_ of them
 * running at once. addOperation appends to the pending_ deque in first-in, first-out order and
 * starts threads if needed. Each worker waits on workCv_, moves the front operation into running_,
 * runs it without the lock, then wakes the next worker or the waiters in
 * waitUntilAllOperationsAreFinished. Operation::start is the single path every operation takes,
 * whether run by a worker or dropped: it runs the body once unless cancelled, then the completion,
 * then sets finished and wakes waitUntilFinished. The destructor finishes the pending work and
 * joins every worker.
 */
#include "platform/foundation/OperationQueue.h"

#include <algorithm>
#include <system_error>

#include "platform/foundation/Log.h"
#include "platform/foundation/Thread.h"

namespace foundation {

// ---- Operation ------------------------------------------------------------

std::shared_ptr<Operation> Operation::make(Body body) {
    return std::make_shared<Operation>(std::move(body));
}

bool Operation::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void Operation::setCompletion(std::function<void()> completion) {
    std::lock_guard lock(mutex_);
    completion_ = std::move(completion);
}

void Operation::waitUntilFinished() const {
    std::unique_lock lock(mutex_);
    finishedCv_.wait(lock, [&] { return finished_; });
}

void Operation::main() {
    if (body_) body_(*this);
}

void Operation::start() {
    // exchange makes start effective at most once per operation, even if two threads call it; a
    // later call returns at once without waiting.
    if (started_.exchange(true)) return;
    // A cancelled operation skips its body but still runs its completion and becomes finished, so
    // its waiters are released.
    if (!isCancelled()) {
        executing_.store(true);
        ThreadScope scope;
        runCatchingAll([this] { main(); }, "an operation");
        executing_.store(false);
    }
    std::function<void()> completion;
    {
        std::lock_guard lock(mutex_);
        // The completion is swapped out under the lock, so it runs at most once and runs without
        // the mutex held.
        completion.swap(completion_);
    }
    if (completion) runCatchingAll(completion, "an operation's completion");
    completion = nullptr;
    body_ = nullptr;  // captures are released before waiters return
    {
        std::lock_guard lock(mutex_);
        // finished_ is set under the mutex that waitUntilFinished waits with, so a waiter cannot
        // miss the notify between its check and its wait.
        finished_ = true;
    }
    finishedCv_.notify_all();
}

// ---- OperationQueue -------------------------------------------------------

namespace {
int normalisedWidth(int width) {
    // Zero or a negative width means automatic: the hardware thread count, or 2 when
    // hardware_concurrency reports 0 (unknown).
    if (width > 0) return width;
    unsigned cores = std::thread::hardware_concurrency();
    return cores ? static_cast<int>(cores) : 2;
}
}  // namespace

OperationQueue::OperationQueue(int width, std::string name)
    : name_(std::move(name)), width_(normalisedWidth(width)) {}

OperationQueue::~OperationQueue() {
    std::deque<Pending> dropped;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // Set first so that workers leave their wait and return, and so that addOperation refuses
        // new work from now on.
        shuttingDown_ = true;
        dropped.swap(pending_);
        // The threads are joined outside the lock, because a worker must reacquire mutex_ before
        // it can see shuttingDown_ and exit.
        threads.swap(threads_);
    }
    workCv_.notify_all();
    // Dropped operations still finish, so that nobody waits for them forever.
    for (auto& p : dropped) {
        p.op->cancel();
        p.op->start();
    }
    // Running operations are not cancelled: each join waits until its worker has finished its
    // current operation.
    for (auto& t : threads) t.join();
}

void OperationQueue::setMaxConcurrentOperationCount(int width) {
    {
        std::lock_guard lock(mutex_);
        width_ = normalisedWidth(width);
        // A larger width can start threads for pending work at once; a smaller one leaves spare
        // threads idle, since canStartLocked caps running_ at width_.
        spawnWorkersLocked();
    }
    workCv_.notify_all();
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(mutex_);
    return width_;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> op) {
    if (!op) return;
    std::lock_guard lock(mutex_);
    if (shuttingDown_) return;
    bool known = std::any_of(pending_.begin(), pending_.end(),
                             [&](const Pending& p) { return p.op == op; }) ||
                 std::find(running_.begin(), running_.end(), op) != running_.end();
    // An operation that is still waiting here, already running here, already finished, or
    // executing anywhere is rejected and logged.
    if (known || op->isFinished() || op->isExecuting()) {
        logError("operation queue %s: an operation was added twice", name_.c_str());
        return;
    }
    pending_.push_back(Pending{std::move(op), BackgroundActivity()});
    spawnWorkersLocked();
    workCv_.notify_one();
}

void OperationQueue::spawnWorkersLocked() {
    // Threads are made when needed and live as long as the queue.
    std::size_t wanted =
        std::min<std::size_t>(static_cast<std::size_t>(width_), pending_.size() + running_.size());
    std::size_t idle = idleThreads_;
    while (idle < pending_.size() && threads_.size() < wanted) {
        try {
            threads_.emplace_back([this] { workerLoop(); });
        } catch (const std::system_error& e) {
            logError("operation queue %s: cannot start a thread: %s", name_.c_str(), e.what());
            return;
        }
        // The new thread has not yet raised idleThreads_ itself, so it is counted here; otherwise
        // one pending item could spawn several threads.
        ++idle;  // the new thread will take one
    }
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> fn) {
    // The plain function is wrapped as the body; an empty function gives an operation that does
    // nothing.
    auto op = Operation::make([fn = std::move(fn)](Operation&) {
        if (fn) fn();
    });
    addOperation(op);
    return op;
}

bool OperationQueue::canStartLocked() const {
    return !pending_.empty() && running_.size() < static_cast<std::size_t>(width_);
}

void OperationQueue::workerLoop() {
    if (!name_.empty()) setCurrentThreadName(name_);
    std::unique_lock lock(mutex_);
    while (true) {
        ++idleThreads_;
        // The idle count brackets the wait, so spawnWorkersLocked knows how many threads can take
        // new work without spawning more.
        workCv_.wait(lock, [&] { return shuttingDown_ || canStartLocked(); });
        --idleThreads_;
        if (shuttingDown_) return;
        auto op = std::move(pending_.front().op);
        auto activity = std::move(pending_.front().activity);
        pending_.pop_front();
        running_.push_back(op);
        lock.unlock();
        op->start();
        lock.lock();
        running_.erase(std::find(running_.begin(), running_.end(), op));
        lock.unlock();
        // The queue's reference is dropped and the activity ended with the lock released, so any
        // destruction they cause never runs under mutex_.
        op.reset();  // the queue's hold ends outside the lock
        activity.end();
        lock.lock();
        // A finished operation frees a slot; if work is pending, one waiter is woken to take it.
        if (canStartLocked()) workCv_.notify_one();
        if (pending_.empty() && running_.empty()) idleCv_.notify_all();
    }
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(mutex_);
    // Pending operations will skip their bodies when a worker starts them, but they still run
    // their completions.
    for (auto& p : pending_) p.op->cancel();
    for (auto& op : running_) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(mutex_);
    // Returns at once when nothing is queued or running; operations added meanwhile make the wait
    // longer.
    idleCv_.wait(lock, [&] { return pending_.empty() && running_.empty(); });
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + running_.size();
}

}  // namespace foundation
