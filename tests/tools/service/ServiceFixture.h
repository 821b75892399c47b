#pragma once
// One stand-in per test program, shared by the suites: starting it builds
// the catalogue's covers and books, and stopping waits out idle
// connections.

#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/service/Service.h"

namespace servicetest {

using Json = nlohmann::json;

// Waits until the predicate holds or ten seconds have passed; whether it
// holds at the end.
bool waitUntil(const std::function<bool()>& predicate);

class ServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static service::Service& svc() { return *service_; }
    static httplib::Client client();
    // A form POST; the parsed reply (discarded JSON when it is not JSON).
    static Json post(const std::string& path, const httplib::Params& fields = {});

    static service::Service* service_;
};

}  // namespace servicetest
