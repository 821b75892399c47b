// The shared queue: at most four transfers at once, the others waiting in
// order; time-outs, retries and cancellation.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/net/HttpQueue.h"
#include "tests/platform/foundation/Gate.h"
#include "tests/platform/net/NetFixture.h"

namespace nettest {
namespace {

using net::HttpErrorKind;
using net::HttpQueue;
using net::HttpRequest;

constexpr const char* kHeldPath = "/i/books/getlatestbook.json";

std::shared_ptr<HttpRequest> post(const std::string& url, int n) {
    auto request = HttpRequest::create(url);
    request->setMethod("POST");
    request->addPostValue("n", n);
    return request;
}

class HttpQueueTest : public NetTest {
  protected:
    static void hold(const char* path) {
        service::Behaviour stall;
        stall.stall = true;
        svc().setBehaviour(path, stall);
    }
};

TEST_F(HttpQueueTest, SixHeldRequestsShowFourInFlight) {
    hold(kHeldPath);
    auto& queue = HttpQueue::shared();
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int n = 0; n < 6; ++n) {
        requests.push_back(post(svc().url(kHeldPath), n));
        requests.back()->start();
    }
    EXPECT_TRUE(runUntil([&] {
        return svc().heldCount() == 4 && queue.runningCount() == 4 && queue.waitingCount() == 2;
    }));
    EXPECT_EQ(svc().requests(kHeldPath).size(), 4u);
    svc().releaseStalled();
    EXPECT_TRUE(runUntil([&] {
        for (const auto& r : requests) {
            if (!r->isFinished()) return false;
        }
        return true;
    }));
    for (const auto& r : requests) EXPECT_EQ(r->responseStatusCode(), 200);
    EXPECT_EQ(svc().requests(kHeldPath).size(), 6u);
    EXPECT_EQ(svc().peakConcurrency(), 4);
}

TEST_F(HttpQueueTest, WaitingRequestsGoOutInTheOrderTheyWereAdded) {
    hold(kHeldPath);
    HttpQueue queue(1);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    for (int n = 0; n < 4; ++n) {
        requests.push_back(post(svc().url(kHeldPath), n));
        requests.back()->start(queue);
    }
    ASSERT_TRUE(runUntil([&] { return svc().heldCount() == 1 && queue.waitingCount() == 3; }));
    svc().releaseStalled();
    EXPECT_TRUE(runUntil([&] { return requests.back()->isFinished(); }));
    std::vector<std::string> order;
    for (const auto& recorded : svc().requests(kHeldPath)) order.push_back(*recorded.field("n"));
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(HttpQueueTest, StalledReplyIsRetriedTwiceThenFails) {
    hold(kHeldPath);
    auto request = post(svc().url(kHeldPath), 0);
    // Long enough for a slow (sanitized, loaded) stand-in to record each try.
    request->setTimeOutSeconds(1.0);
    request->setNumberOfTimesToRetryOnTimeout(2);
    int failed = 0;
    request->setOnFailed([&](HttpRequest&) { ++failed; });
    perform(request);
    EXPECT_EQ(request->error(), HttpErrorKind::TimedOut);
    EXPECT_EQ(request->result().attempts, 3);
    EXPECT_EQ(failed, 1);
    // The client gives a try up after its time-out whether or not the
    // stand-in has read it yet: on a busy machine its worker may take the
    // last try in only after the request failed.
    EXPECT_TRUE(runUntil([&] { return svc().requests(kHeldPath).size() >= 3; }));
    EXPECT_EQ(svc().requests(kHeldPath).size(), 3u);
}

TEST_F(HttpQueueTest, OtherFailuresAreNotRetried) {
    service::Service gone;
    ASSERT_TRUE(gone.start());
    std::string url = gone.url("/i/books/tags.json");
    gone.stop();
    auto refused = HttpRequest::create(url);
    refused->setNumberOfTimesToRetryOnTimeout(2);
    perform(refused);
    EXPECT_EQ(refused->error(), HttpErrorKind::Connection);
    EXPECT_EQ(refused->result().attempts, 1);

    service::Behaviour failing;
    failing.status = 500;
    svc().setBehaviour("/i/books/tags.json", failing);
    auto failed = HttpRequest::create(svc().url("/i/books/tags.json"));
    failed->setNumberOfTimesToRetryOnTimeout(2);
    perform(failed);
    EXPECT_EQ(failed->error(), HttpErrorKind::HttpStatus);
    EXPECT_EQ(svc().requests("/i/books/tags.json").size(), 1u);
}

TEST_F(HttpQueueTest, CancellationEndsRunningAndWaitingRequests) {
    hold(kHeldPath);
    HttpQueue queue(1);
    auto running = post(svc().url(kHeldPath), 0);
    auto waiting = post(svc().url(kHeldPath), 1);
    auto silent = post(svc().url(kHeldPath), 2);
    int failures = 0;
    for (const auto& r : {running, waiting, silent}) {
        r->setOnFailed([&](HttpRequest& req) {
            EXPECT_EQ(req.error(), HttpErrorKind::Cancelled);
            ++failures;
        });
        r->start(queue);
    }
    ASSERT_TRUE(runUntil([&] { return svc().heldCount() == 1 && queue.waitingCount() == 2; }));
    silent->clearCallbacks();
    // The waiting ones first: the slot that cancelling the running one
    // frees must find nothing left to send.
    for (const auto& r : {waiting, silent, running}) r->cancel();
    EXPECT_TRUE(runUntil(
        [&] { return running->isFinished() && waiting->isFinished() && silent->isFinished(); }));
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(running->error(), HttpErrorKind::Cancelled);
    // The cancelled waiting requests never reached the service.
    EXPECT_EQ(svc().requests(kHeldPath).size(), 1u);
    EXPECT_EQ(queue.runningCount() + queue.waitingCount(), 0);
}

// The reply may already be on its way to the main loop when the caller
// cancels: the caller still hears of a cancellation, never of a success.
TEST_F(HttpQueueTest, CancelAfterTheReplyArrivedButBeforeItsDeliveryStillCancels) {
    auto request = HttpRequest::create(svc().url("/i/books/tags.json"));
    int finished = 0, failed = 0;
    request->setOnFinished([&](HttpRequest&) { ++finished; });
    request->setOnFailed([&](HttpRequest&) { ++failed; });
    request->start();
    // The network thread is done with it; its delivery waits on the main loop.
    ASSERT_TRUE(testsupport::eventually([&] {
        return HttpQueue::shared().runningCount() == 0 && HttpQueue::shared().waitingCount() == 0 &&
               loop().pendingTaskCount() == 1;
    }));
    EXPECT_FALSE(request->isFinished());
    request->cancel();
    EXPECT_TRUE(runUntil([&] { return request->isFinished(); }));
    EXPECT_EQ(request->error(), HttpErrorKind::Cancelled);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
}

// A time-out too long to count in the steady clock's ticks is no time-out,
// not one that has already passed.
TEST_F(HttpQueueTest, TimeOutsBeyondTheClocksRangeNeverExpire) {
    for (double seconds : {1e12, 1e300, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(seconds);
        auto request = HttpRequest::create(svc().url("/i/books/tags.json"));
        request->setTimeOutSeconds(seconds);
        perform(request);
        EXPECT_EQ(request->error(), HttpErrorKind::None) << request->result().errorMessage;
        EXPECT_EQ(request->result().attempts, 1);
    }
}

TEST_F(HttpQueueTest, ManualClockLoopWaitsForTheNetwork) {
    auto clock = std::make_shared<foundation::ManualClock>(100);
    loop().setClock(clock);
    service::Behaviour slow;
    slow.delay = std::chrono::milliseconds(50);
    svc().setBehaviour("/i/books/tags.json", slow);
    auto request = HttpRequest::create(svc().url("/i/books/tags.json"));
    request->start();
    // Without the transfer counting as background work the loop would jump
    // its clock to the deadline and give up.
    EXPECT_TRUE(loop().runUntil([&] { return request->isFinished(); }, 105));
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(clock->now(), 100);
}

}  // namespace
}  // namespace nettest
