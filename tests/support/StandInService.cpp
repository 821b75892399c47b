#include "tests/support/StandInService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/net/HttpQueue.h"

namespace testsupport {

namespace {

std::unique_ptr<service::Service>& sharedService() {
    static std::unique_ptr<service::Service> shared;
    return shared;
}

// Stops the stand-in after the last test, while the program's globals live.
class StopService : public ::testing::Environment {
  public:
    // Runs after every test, while static objects are still alive.
    void TearDown() override { sharedService().reset(); }
};
::testing::Environment* const stopService = ::testing::AddGlobalTestEnvironment(new StopService);

}  // namespace

service::Service& standInService() {
    auto& shared = sharedService();
    if (!shared) {
        shared = std::make_unique<service::Service>();
        shared->start();
    }
    return *shared;
}

bool networkIdle() {
    auto& http = net::HttpQueue::shared();
    // Both counts must be zero: a queued request that has not yet started still counts as busy.
    return http.runningCount() + http.waitingCount() == 0;
}

StandInScope::StandInScope(std::initializer_list<const char*> hostVariables)
    : variables_(hostVariables.begin(), hostVariables.end()) {
    auto& service = standInService();
    // Reports a service that failed to start, with its error, but carries on setting up.
    EXPECT_TRUE(service.running()) << service.error();
    service.clearBehaviours();
    service.clearRequests();
    service.resetCommunity();
    for (const auto& name : variables_) ::setenv(name.c_str(), service.baseUrl().c_str(), 1);
}

StandInScope::~StandInScope() {
    standInService().releaseStalled();
    for (const auto& name : variables_) ::unsetenv(name.c_str());
}

}  // namespace testsupport
