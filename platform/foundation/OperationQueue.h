#pragma once
// Operations and operation queues.
//
//   foundation::OperationQueue queue(1);                  // width 1: a serial queue
//   auto op = foundation::Operation::make([](foundation::Operation& self) {
//       if (self.isCancelled()) return;                    // checked by long work
//       ...
//   });
//   op->setCompletion([] { ... });                         // on the worker thread
//   queue.addOperation(op);
//   queue.addOperation([] { ... });                        // a plain function
//
// Subclasses override main() instead of passing a function.
//
// Operations start in the order they were added (FIFO), never more than the
// queue's width at once. An operation cancelled before it starts does not
// run its body; it still finishes (its completion runs, waiters return).
// A running operation sees cancel() through isCancelled().
// Each operation runs inside a ThreadScope; whatever it throws is logged.
//
// Destroying a queue cancels and drops the operations that have not started,
// waits for the running ones, and ends its worker threads.
// Never wait (waitUntilFinished, waitUntilAllOperationsAreFinished) from an
// operation of the same queue, nor on the main thread for operations that
// perform on the main thread with waiting: use RunLoop::runUntil there.

#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Thread.h"

namespace foundation {

class Operation : public std::enable_shared_from_this<Operation> {
  public:
    using Body = std::function<void(Operation&)>;

    Operation() = default;
    explicit Operation(Body body) : body_(std::move(body)) {}
    virtual ~Operation() = default;
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    static std::shared_ptr<Operation> make(Body body);
    template <class F>
    requires(std::invocable<F&> &&
             !std::invocable<F&, Operation&>) static std::shared_ptr<Operation> make(F f) {
        return make(Body([f = std::move(f)](Operation&) mutable { f(); }));
    }

    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }
    bool isExecuting() const { return executing_.load(); }
    bool isFinished() const;

    // Runs on the thread that finishes the operation, cancelled or not, just
    // before it counts as finished. Set it before the operation starts.
    void setCompletion(std::function<void()> completion);

    // Blocks until the operation has finished.
    void waitUntilFinished() const;

    // Runs the operation on the calling thread: the body unless cancelled,
    // then the completion. Does nothing when it has already started.
    void start();

  protected:
    // The work; by default the function given at construction.
    virtual void main();

  private:
    Body body_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> executing_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable finishedCv_;
    bool finished_ = false;
    std::function<void()> completion_;
};

class OperationQueue {
  public:
    static constexpr int kDefaultWidth = -1;  // as many as the machine has cores

    explicit OperationQueue(int maxConcurrentOperationCount = kDefaultWidth, std::string name = {});
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void setMaxConcurrentOperationCount(int width);
    int maxConcurrentOperationCount() const;

    // An operation already added to a queue, or already started, is refused
    // (logged).
    void addOperation(std::shared_ptr<Operation> op);
    std::shared_ptr<Operation> addOperation(std::function<void()> fn);

    // Cancels every operation waiting or running.
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    // Operations waiting or running.
    std::size_t operationCount() const;

  private:
    void workerLoop();
    bool canStartLocked() const;
    void spawnWorkersLocked();

    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable workCv_;
    std::condition_variable idleCv_;
    struct Pending {
        std::shared_ptr<Operation> op;
        BackgroundActivity activity;  // until the operation has finished
    };
    std::deque<Pending> pending_;
    std::vector<std::shared_ptr<Operation>> running_;
    std::vector<std::thread> threads_;
    std::size_t idleThreads_ = 0;
    int width_;
    bool shuttingDown_ = false;
};

}  // namespace foundation
