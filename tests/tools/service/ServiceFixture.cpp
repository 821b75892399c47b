/*
 * Keeps one service running for the whole test program. The first suite to run creates and starts
 * it, later suites reuse it, each test's SetUp clears its behaviours and recorded requests, and a
 * global environment deletes it after every suite has finished. client and post give each call a
 * fresh connection to the service's port.
 */
#include "tests/tools/service/ServiceFixture.h"

#include <chrono>
#include <thread>

namespace servicetest {

service::Service* ServiceTest::service_ = nullptr;

bool waitUntil(const std::function<bool()>& predicate) {
    // Polls without sleeping and yields between checks. Once the ten-second deadline has passed,
    // it returns false without checking again.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

namespace {

// Stops the shared stand-in once every suite has run.
class StopService : public ::testing::Environment {
  public:
    explicit StopService(service::Service** service) : service_(service) {}
    void TearDown() override {
        delete *service_;
        *service_ = nullptr;
    }

  private:
    service::Service** service_;
};

}  // namespace

// Tests reach the shared instance through ServiceTest; the environment
// only needs to see the pointer.
struct ServiceTestAccess : ServiceTest {
    static service::Service** slot() { return &service_; }
};

// Registered during static initialisation, before the tests run, so its TearDown runs once after
// all suites and deletes the shared service.
static ::testing::Environment* const stopService =
    ::testing::AddGlobalTestEnvironment(new StopService(ServiceTestAccess::slot()));

void ServiceTest::SetUpTestSuite() {
    // Later suites find the instance already running and reuse it, because TearDownTestSuite
    // leaves it alive for them.
    if (service_) return;
    service_ = new service::Service();
    ASSERT_TRUE(service_->start()) << service_->error();
}

void ServiceTest::TearDownTestSuite() {}

void ServiceTest::SetUp() {
    svc().clearBehaviours();
    svc().clearRequests();
}

httplib::Client ServiceTest::client() {
    httplib::Client cli("127.0.0.1", svc().port());
    // A ten-second read timeout stops a stalled reply from hanging a test forever.
    cli.set_read_timeout(10, 0);
    return cli;
}

Json ServiceTest::post(const std::string& path, const httplib::Params& fields) {
    auto res = client().Post(path.c_str(), fields);
    // A failed request gives discarded JSON, the same as a body that cannot be parsed.
    if (!res) return Json::value_t::discarded;
    return Json::parse(res->body, nullptr, false);
}

}  // namespace servicetest
