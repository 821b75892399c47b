#pragma once
// The network tests run requests against the local stand-in of the web
// service on 127.0.0.1 and drive the main run loop until they are
// delivered.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpRequest.h"
#include "tools/service/Service.h"

namespace nettest {

class NetTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    static service::Service& svc() { return *service_; }
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    // Runs the main loop until the predicate holds or ten seconds passed.
    static bool runUntil(const std::function<bool()>& predicate);
    // Starts the request on the shared queue and runs until it is delivered.
    static void perform(const std::shared_ptr<net::HttpRequest>& request);

    static service::Service* service_;
};

}  // namespace nettest
