/*
 * Exercises OperationQueue and Operation. A queue runs added operations on other threads, starts
 * them in the order added and never runs more at once than its width, and
 * waitUntilAllOperationsAreFinished blocks until none waits or runs. Cancelling skips a body that
 * has not started, is visible to a running body through isCancelled, and still runs the
 * completion. The tests also cover destroying a queue, throwing bodies, subclasses overriding
 * main, re-adding a finished operation and running one directly with start. Gates hold operations
 * at known points so counts can be checked while work is in flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/OperationQueue.h"
#include "tests/platform/foundation/Gate.h"

using namespace foundation;

// OperationQueueTest starts threads: ctest label "tsan".

TEST(OperationQueueTest, SerialQueueRunsOperationsInTheOrderAdded) {
    OperationQueue queue(1);
    std::vector<int> order;  // width 1: one operation at a time
    std::atomic<int> concurrent{0}, maxConcurrent{0};
    for (int i = 0; i < 50; ++i) {
        queue.addOperation([&, i] {
            int now = ++concurrent;
            maxConcurrent = std::max(maxConcurrent.load(), now);
            order.push_back(i);
            --concurrent;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue.operationCount(), 0u);
    ASSERT_EQ(order.size(), 50u);
    // Starting in FIFO order with width 1 means the bodies ran in exactly the order added; order
    // is written without a lock for the same reason.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(maxConcurrent.load(), 1);
}

TEST(OperationQueueTest, NeverRunsMoreThanItsWidthAtOnce) {
    OperationQueue queue(3);
    EXPECT_EQ(queue.maxConcurrentOperationCount(), 3);
    std::mutex m;
    int running = 0, maxRunning = 0, finished = 0;
    testsupport::Gate release;
    for (int i = 0; i < 12; ++i) {
        queue.addOperation([&] {
            {
                std::lock_guard lock(m);
                maxRunning = std::max(maxRunning, ++running);
            }
            release.wait();
            std::lock_guard lock(m);
            --running;
            ++finished;
        });
    }
    // Three start and hold; no fourth may start while they hold.
    ASSERT_TRUE(testsupport::eventually([&] {
        std::lock_guard lock(m);
        return running == 3;
    }));
    // operationCount includes the three held running operations and the nine waiting, 12 in all.
    EXPECT_EQ(queue.operationCount(), 12u);
    release.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(maxRunning, 3);
    EXPECT_EQ(finished, 12);
}

TEST(OperationQueueTest, OperationsStartInFifoOrderOnAWideQueue) {
    OperationQueue queue(4);
    testsupport::Gate hold;
    std::mutex m;
    std::vector<int> started;
    // Four holders fill the width; the rest queue up behind them.
    for (int i = 0; i < 4; ++i) queue.addOperation([&] { hold.wait(); });
    for (int i = 0; i < 20; ++i) {
        auto op = Operation::make([&, i] {
            std::lock_guard lock(m);
            started.push_back(i);
        });
        queue.addOperation(op);
    }
    queue.setMaxConcurrentOperationCount(1);  // the rest then start one at a time
    hold.open();
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_EQ(started.size(), 20u);
    // With the width lowered to 1 before the holders finish, the 20 start one at a time, so the
    // recorded order is their start order.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(started[i], i);
}

TEST(OperationQueueTest, AnOperationCancelledBeforeItStartsDoesNotRunItsBody) {
    OperationQueue queue(1);
    // holding tells the test the first operation is running, so op is certainly still waiting when
    // it is cancelled.
    testsupport::Gate hold, holding;
    queue.addOperation([&] {
        holding.open();
        hold.wait();
    });
    std::atomic<bool> bodyRan{false}, completionRan{false};
    auto op = Operation::make([&] { bodyRan = true; });
    op->setCompletion([&] { completionRan = true; });
    queue.addOperation(op);
    ASSERT_TRUE(holding.wait());
    op->cancel();
    hold.open();
    op->waitUntilFinished();
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(op->isCancelled());
    EXPECT_FALSE(bodyRan);
    // A cancelled operation skips its body but is still marked finished and still runs its
    // completion.
    EXPECT_TRUE(completionRan);
    queue.waitUntilAllOperationsAreFinished();
}

TEST(OperationQueueTest, ARunningOperationSeesItsCancellation) {
    OperationQueue queue(2);
    testsupport::Gate started, cancelled;
    // sawBefore starts true so that a false proves the body read the flag before the cancel.
    std::atomic<bool> sawBefore{true}, sawAfter{false};
    // This overload of make passes the operation to its body so the body can poll isCancelled.
    auto op = Operation::make([&](Operation& self) {
        sawBefore = self.isCancelled();
        started.open();
        cancelled.wait();
        sawAfter = self.isCancelled();
    });
    queue.addOperation(op);
    ASSERT_TRUE(started.wait());
    EXPECT_TRUE(op->isExecuting());
    op->cancel();
    cancelled.open();
    op->waitUntilFinished();
    EXPECT_FALSE(sawBefore);
    EXPECT_TRUE(sawAfter);
    EXPECT_FALSE(op->isExecuting());
}

TEST(OperationQueueTest, CancelAllOperationsCancelsTheRunningAndDropsTheWaiting) {
    OperationQueue queue(1);
    testsupport::Gate started;
    std::atomic<bool> stoppedByCancel{false};
    // The body returns only once it sees the cancellation, so cancelAllOperations must reach the
    // running operation as well as the waiting ones.
    queue.addOperation(Operation::make([&](Operation& self) {
        started.open();
        while (!self.isCancelled()) std::this_thread::yield();
        stoppedByCancel = true;
    }));
    std::atomic<int> ran{0};
    std::vector<std::shared_ptr<Operation>> waiting;
    for (int i = 0; i < 5; ++i) {
        waiting.push_back(Operation::make([&] { ++ran; }));
        queue.addOperation(waiting.back());
    }
    ASSERT_TRUE(started.wait());
    queue.cancelAllOperations();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(stoppedByCancel);
    EXPECT_EQ(ran.load(), 0);
    // Dropped operations count as finished although their bodies never ran.
    for (auto& op : waiting) EXPECT_TRUE(op->isFinished());
    // The queue still works afterwards.
    auto later = queue.addOperation([&] { ++ran; });
    later->waitUntilFinished();
    EXPECT_EQ(ran.load(), 1);
}

TEST(OperationQueueTest, DestroyingTheQueueDropsPendingWorkAndWaitsForTheRunning) {
    auto queue = std::make_unique<OperationQueue>(1);
    testsupport::Gate hold, holding;
    std::atomic<bool> firstDone{false}, secondRan{false};
    queue->addOperation([&] {
        holding.open();
        hold.wait();
        firstDone = true;
    });
    auto second = queue->addOperation([&] { secondRan = true; });
    ASSERT_TRUE(holding.wait());
    // The queue is destroyed on another thread because its destructor waits for the held first
    // operation, which only this thread can release.
    std::thread destroyer([&] { queue.reset(); });
    second->waitUntilFinished();  // dropped (finished, cancelled) before the queue ends
    EXPECT_TRUE(second->isCancelled());
    hold.open();
    destroyer.join();
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(secondRan);
}

TEST(OperationQueueTest, AThrowingOperationIsLoggedAndTheNextOneRuns) {
    std::atomic<int> logged{0};
    setLogSink([&](LogLevel, std::string_view) { ++logged; });
    OperationQueue queue(1);
    queue.addOperation([] { throw std::runtime_error("bad reply"); });
    std::atomic<bool> nextRan{false};
    queue.addOperation([&] { nextRan = true; });
    queue.waitUntilAllOperationsAreFinished();
    setLogSink(nullptr);
    EXPECT_TRUE(nextRan);
    // The exception is caught and logged once, and the queue goes on to the next operation.
    EXPECT_EQ(logged.load(), 1);
}

namespace {
// Operation subclass whose main bumps a shared counter, showing that the queue runs the overridden
// main.
class CountingOperation : public Operation {
  public:
    explicit CountingOperation(std::atomic<int>& counter) : counter_(counter) {}

  protected:
    void main() override { ++counter_; }

  private:
    std::atomic<int>& counter_;
};
}  // namespace

TEST(OperationQueueTest, SubclassesOverrideMainAndAreAddedOnce) {
    std::atomic<int> counter{0};
    std::atomic<int> logged{0};
    setLogSink([&](LogLevel, std::string_view) { ++logged; });
    OperationQueue queue(2);
    auto op = std::make_shared<CountingOperation>(counter);
    queue.addOperation(op);
    op->waitUntilFinished();
    queue.addOperation(op);  // refused: already finished
    queue.waitUntilAllOperationsAreFinished();
    setLogSink(nullptr);
    EXPECT_EQ(counter.load(), 1);
    // The refused second add is what produces the single log line.
    EXPECT_EQ(logged.load(), 1);
}

TEST(OperationQueueTest, StartRunsAnOperationOnTheCallingThread) {
    std::thread::id ranOn;
    auto op = Operation::make([&] { ranOn = std::this_thread::get_id(); });
    bool completion = false;
    op->setCompletion([&] { completion = true; });
    // start runs the body and the completion before it returns, which is why the plain bool can be
    // read right after.
    op->start();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(completion);
    op->waitUntilFinished();  // returns at once
}

TEST(OperationQueueTest, OperationCountCountsWaitingAndRunning) {
    OperationQueue queue(1);
    testsupport::Gate hold, holding;
    queue.addOperation([&] {
        holding.open();
        hold.wait();
    });
    queue.addOperation([] {});
    queue.addOperation([] {});
    ASSERT_TRUE(holding.wait());
    // One running plus two waiting makes 3.
    EXPECT_EQ(queue.operationCount(), 3u);
    // backgroundActivityCount is a free function, not tied to this queue, so only a lower bound is
    // checked.
    EXPECT_GE(backgroundActivityCount(), 3u);
    hold.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue.operationCount(), 0u);
}
