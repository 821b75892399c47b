/*
 * Keeps one service::Service for every NetTest suite: the first SetUpTestSuite creates and starts
 * it, and a global test environment deletes it after all tests have run. Before each test the main
 * loop is reset and the service's behaviours and recorded requests are cleared. After each test,
 * stalled replies are released and the loop runs until the shared HttpQueue and the loop are both
 * idle. perform starts a request and runs the loop until that request has finished.
 */
#include "tests/platform/net/NetFixture.h"

#include "platform/net/HttpQueue.h"

namespace nettest {

service::Service* NetTest::service_ = nullptr;

namespace {

class StopService : public ::testing::Environment {
  public:
    void TearDown() override;
};

}  // namespace

// Derives from NetTest only so that code outside the class can reach the protected service_.
struct NetTestAccess : NetTest {
    static void stop() {
        delete service_;
        service_ = nullptr;
    }
};

void StopService::TearDown() {
    NetTestAccess::stop();
}

static ::testing::Environment* const stopService =
    ::testing::AddGlobalTestEnvironment(new StopService);

void NetTest::SetUpTestSuite() {
    // Later suites reuse the service that is already running.
    if (service_) return;
    service_ = new service::Service();
    ASSERT_TRUE(service_->start()) << service_->error();
}

void NetTest::SetUp() {
    loop().reset();
    svc().clearBehaviours();
    svc().clearRequests();
}

void NetTest::TearDown() {
    // Nothing of one test may still be under way when the next begins.
    svc().releaseStalled();
    auto& queue = net::HttpQueue::shared();
    EXPECT_TRUE(runUntil([&] {
        return queue.runningCount() == 0 && queue.waitingCount() == 0 &&
               loop().pendingTaskCount() == 0;
    }));
}

bool NetTest::runUntil(const std::function<bool()>& predicate) {
    return loop().runUntil(predicate, loop().now() + 10);
}

void NetTest::perform(const std::shared_ptr<net::HttpRequest>& request) {
    request->start();
    EXPECT_TRUE(runUntil([&] { return request->isFinished(); }));
}

}  // namespace nettest
