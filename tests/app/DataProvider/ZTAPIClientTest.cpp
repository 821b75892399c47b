// The web API client and its request registry, against the local stand-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "app/Supports/RMNetworkActivityIndicator.h"
#include "app/Supports/UIDeviceUVABase.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HttpQueue.h"
#include "tests/support/TestSupport.h"
#include "tools/service/Service.h"

namespace {

using foundation::Dictionary;

// Written into Settings.plist as APIKey. The client must send it back unchanged as the "key"
// parameter.
constexpr const char* kTestKey = "0123456789abcdef0123456789abcdef";

// Created on first use and kept across all tests, so each test reuses one running service;
// StopStub deletes it at the end.
service::Service* stubInstance = nullptr;

// If start() fails, running() stays false, and SetUp then stops each test with the service's error
// text.
service::Service& stub() {
    if (!stubInstance) {
        stubInstance = new service::Service();
        stubInstance->start();
    }
    return *stubInstance;
}

// Stops the stand-in once every test has run.
class StopStub : public ::testing::Environment {
  public:
    // Runs once, after every test. Deleting the instance stops the service, and resetting the
    // pointer stops stub() from returning a freed object.
    void TearDown() override {
        delete stubInstance;
        stubInstance = nullptr;
    }
};
::testing::Environment* const stopStub = ::testing::AddGlobalTestEnvironment(new StopStub);

// Stands for a screen that asked for something.
struct ObserverScreen {
    struct Call {
        ZTAPIResponse response;
        Dictionary params;
    };
    std::vector<Call> calls;
    // Keeps a copy of each delivery, so a test can check both how many replies arrived and what
    // each carried.
    void didLoad(const ZTAPIResponse& response, const Dictionary& params) {
        calls.push_back({response, params});
    }
};

class ZTAPIClientTest : public ::testing::Test {
  protected:
    // Each test starts with no activity, no special behaviours, no recorded requests and a fresh
    // main run loop. Its bundle has version 2.1 and points the API host at the service.
    void SetUp() override {
        ASSERT_TRUE(stub().running()) << stub().error();
        RMNetworkActivityIndicator::sharedActivityIndicator()->stopAllActivity();
        stub().clearBehaviours();
        stub().clearRequests();
        loop().reset();
        writeBundleFile("Info.plist", Dictionary{{"CFBundleVersion", "2.1"}});
        writeBundleFile("Settings.plist",
                        Dictionary{{"MainAPIHost", stub().baseUrl()}, {"APIKey", kTestKey}});
        // One test shortens the timeout. Resetting it here and in TearDown keeps the shared client
        // at its default for every other test.
        ZTAPIClient::sharedClient().setTimeOutSeconds(ZTAPIClient::kTimeOutSeconds);
    }
    void TearDown() override {
        // Stalled requests are released, then the HTTP queue is drained, so no reply from this
        // test is delivered during the next one.
        stub().releaseStalled();
        auto& queue = net::HttpQueue::shared();
        runUntil([&] { return queue.runningCount() + queue.waitingCount() == 0; });
        ZTAPIClient::sharedClient().setTimeOutSeconds(ZTAPIClient::kTimeOutSeconds);
        // An empty path undoes the machine-id file one test sets.
        UIDeviceUVABase::setMachineIdFile("");
    }

    void writeBundleFile(const std::string& name, Dictionary contents) {
        ASSERT_TRUE(foundation::propertylist::writeFile(sandbox_.bundle() + "/" + name,
                                                        foundation::Value(std::move(contents))));
    }
    static foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
    // Gives up after ten units of the main loop's clock, returning false.
    static bool runUntil(const std::function<bool()>& predicate) {
        return loop().runUntil(predicate, loop().now() + 10);
    }
    static std::string url(const std::string& path) { return stub().url(path); }
    static std::string text(const std::optional<foundation::Bytes>& body) {
        return body ? std::string(body->begin(), body->end()) : "<none>";
    }

    testsupport::SandboxScope sandbox_;
    ZTAPIClient& client_ = ZTAPIClient::sharedClient();
    ZTRequestsManager& registry_ = ZTRequestsManager::sharedManager();
};

// The parameter keys come out in this fixed order.
TEST_F(ZTAPIClientTest, DeviceParametersOmitWhatIsMissing) {
    // The machine's own id, if it has one, must not decide the result.
    const std::string machineId = sandbox_.bundle() + "/machine-id";
    ASSERT_TRUE(foundation::files::writeFileAtomically(machineId,
                                                       "0123456789abcdef0123456789abcdef\n"));
    // A machine-id file with known content makes the udid the same on every machine.
    UIDeviceUVABase::setMachineIdFile(machineId);
    Dictionary params = ZTAPIClient::generateParamsForCurrentDevice();
    EXPECT_EQ(params.keys(),
              (std::vector<std::string>{"udid", "devicetype", "key", "isShowContent", "version"}));
    // The id's digest, never the id itself.
    EXPECT_EQ(params.get("udid"), foundation::Value("a7a2e88fdc5edc0716eea97f65571fd6"));
    EXPECT_EQ(params.get("devicetype"), foundation::Value("9"));
    EXPECT_EQ(params.get("key"), foundation::Value(kTestKey));
    EXPECT_EQ(params.get("isShowContent"), foundation::Value("1"));
    EXPECT_EQ(params.get("version"), foundation::Value("2.1"));

    // With no version, machine id or key available, udid, key and version are left out rather than
    // sent empty. devicetype is always present.
    std::filesystem::remove(sandbox_.bundle() + "/Info.plist");
    std::filesystem::remove(machineId);
    writeBundleFile("Settings.plist", Dictionary{});
    params = ZTAPIClient::generateParamsForCurrentDevice();
    EXPECT_FALSE(params.contains("udid"));
    EXPECT_FALSE(params.contains("key"));
    EXPECT_FALSE(params.contains("version"));
    EXPECT_TRUE(params.contains("devicetype"));
}

TEST_F(ZTAPIClientTest, SettingsComeFromThePlistOrTheEnvironment) {
    EXPECT_EQ(ZTBuildSettings::mainAPIHost(), stub().baseUrl());
    // The environment variables take precedence over the plist for the key and the conversion
    // host. Once they are unset, the key comes from the plist again.
    setenv("ZT_API_KEY", "fedcba9876543210fedcba9876543210", 1);
    setenv("ZT_CONVERSION_HOST", "http://127.0.0.1:9", 1);
    EXPECT_EQ(ZTBuildSettings::apiKey(), "fedcba9876543210fedcba9876543210");
    EXPECT_EQ(ZTBuildSettings::conversionHost(), "http://127.0.0.1:9");
    unsetenv("ZT_API_KEY");
    unsetenv("ZT_CONVERSION_HOST");
    EXPECT_EQ(ZTBuildSettings::apiKey(), kTestKey);

    // The repository's own settings name no host (the run script then
    // starts the local stand-in) and hold no key.
    foundation::Sandbox::setBundleResources(std::string(ZT_SOURCE_DIR) + "/resources");
    EXPECT_EQ(ZTBuildSettings::mainAPIHost(), "");
    EXPECT_EQ(ZTBuildSettings::apiKey(), "");
    EXPECT_EQ(ZTBuildSettings::analyticsKey(), "");
    EXPECT_EQ(ZTBuildSettings::appStoreID(), "");
}

TEST_F(ZTAPIClientTest, PostCarriesDeviceParametersAndNumbersAsText) {
    auto screen = std::make_shared<ObserverScreen>();
    Dictionary params = ZTAPIClient::generateParamsForCurrentDevice();
    // Stored as an int, an int and a double; the checks below expect "1", "2" and "4.5" as form
    // text.
    params.set("pi", 1);
    params.set("count", 2);
    params.set("score", 4.5);
    EXPECT_TRUE(client_.startRequest(url("/i/books/getlatestbook.json"), params, "POST", screen,
                                     &ObserverScreen::didLoad));
    ASSERT_EQ(registry_.requests().size(), 1u);
    const auto& info = registry_.requests().begin()->second;
    // Each request's 36-character id is also stored in the request's userInfo under "RequestID".
    EXPECT_EQ(info->requestID().size(), 36u);
    EXPECT_EQ(info->request()->userInfo().get("RequestID"), foundation::Value(info->requestID()));

    ASSERT_TRUE(runUntil([&] { return !screen->calls.empty(); }));
    // The registry entry is gone by the time the callback runs.
    EXPECT_TRUE(registry_.requests().empty());
    const auto& call = screen->calls[0];
    EXPECT_TRUE(call.response.succeeded);
    EXPECT_EQ(text(call.response.body).substr(0, 8), "[{\"id\":\"");
    // The callback receives the same parameters the request was started with.
    EXPECT_EQ(call.params, params);

    auto recorded = stub().requests("/i/books/getlatestbook.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "POST");
    for (const auto& [key, value] : params) {
        EXPECT_EQ(recorded[0].field(key), value.textForm()) << key;
    }
    EXPECT_EQ(recorded[0].field("pi"), "1");
    EXPECT_EQ(recorded[0].field("score"), "4.5");
    EXPECT_EQ(recorded[0].field("devicetype"), "9");
    EXPECT_TRUE(recorded[0].query.empty());
}

TEST_F(ZTAPIClientTest, GetAppendsTheParametersAsTheQuery) {
    EXPECT_EQ(ZTAPIClient::getURLWithBaseURL("http://h/i/feedback/get.json",
                                             Dictionary{{"count", 10}, {"maxid", 5}}),
              "http://h/i/feedback/get.json?count=10&maxid=5");
    EXPECT_EQ(ZTAPIClient::getURLWithBaseURL("http://h/get.json", {}), "http://h/get.json");

    auto screen = std::make_shared<ObserverScreen>();
    Dictionary params{{"count", "10"}, {"zentavoaccount", "读者 & 朋友"}};
    client_.startRequest(url("/i/feedback/get.json"), params, "GET", screen,
                         &ObserverScreen::didLoad);
    ASSERT_TRUE(runUntil([&] { return !screen->calls.empty(); }));
    auto recorded = stub().requests("/i/feedback/get.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].method, "GET");
    EXPECT_EQ(recorded[0].query,
              (service::Fields{{"count", "10"}, {"zentavoaccount", "读者 & 朋友"}}));
}

TEST_F(ZTAPIClientTest, TwoRequestsAreDeliveredIndependently) {
    auto first = std::make_shared<ObserverScreen>();
    auto second = std::make_shared<ObserverScreen>();
    // With both requests in flight, the registry holds two entries and the activity counter is 2.
    // Both drop back once the replies are delivered.
    client_.startRequest(url("/i/books/tags.json"), {}, "POST", first, &ObserverScreen::didLoad);
    client_.startRequest(url("/i/books/focusrecommend.json"), {}, "POST", second,
                         &ObserverScreen::didLoad);
    ASSERT_EQ(registry_.requests().size(), 2u);
    auto indicator = RMNetworkActivityIndicator::sharedActivityIndicator();
    EXPECT_EQ(indicator->counter(), 2u);
    EXPECT_TRUE(indicator->isNetworkActivityIndicatorVisible());
    ASSERT_TRUE(runUntil([&] { return first->calls.size() + second->calls.size() == 2; }));
    EXPECT_EQ(indicator->counter(), 0u);
    ASSERT_EQ(first->calls.size(), 1u);
    EXPECT_EQ(text(first->calls[0].response.body).substr(0, 8), "{\"list\":");
    EXPECT_EQ(text(second->calls[0].response.body).substr(0, 2), "[{");
}

TEST_F(ZTAPIClientTest, ObserverGoneBeforeTheReplyIsNotCalledAndLeavesTheRegistry) {
    // A stalled request is held by the service until releaseStalled(). heldCount reaching 1 shows
    // it has arrived there.
    service::Behaviour stall;
    stall.stall = true;
    stub().setBehaviour("/i/books/tags.json", stall);
    auto screen = std::make_shared<ObserverScreen>();
    std::weak_ptr<ObserverScreen> watch = screen;
    client_.startRequest(url("/i/books/tags.json"), {}, "POST", screen, &ObserverScreen::didLoad);
    ASSERT_TRUE(runUntil([] { return stub().heldCount() == 1; }));
    // This drops the only strong reference. An expired weak_ptr shows the registry keeps the
    // observer only weakly.
    screen.reset();
    EXPECT_TRUE(watch.expired()) << "the registry must not keep the observer alive";
    stub().releaseStalled();
    EXPECT_TRUE(runUntil([&] { return registry_.requests().empty(); }));
    // Undelivered, the request still lowers the activity counter.
    EXPECT_EQ(RMNetworkActivityIndicator::sharedActivityIndicator()->counter(), 0u);
}

TEST_F(ZTAPIClientTest, FailuresReachTheObserverWithWhatArrived) {
    service::Behaviour unavailable;
    unavailable.status = 503;
    stub().setBehaviour("/i/books/comment.json", unavailable);
    service::Behaviour stall;
    stall.stall = true;
    stub().setBehaviour("/i/books/tags.json", stall);
    // Long enough for a slow (sanitized, loaded) stand-in to answer the 503
    // and to record each try of the stalled request.
    client_.setTimeOutSeconds(1.5);

    auto refused = std::make_shared<ObserverScreen>();
    auto timedOut = std::make_shared<ObserverScreen>();
    client_.startRequest(url("/i/books/comment.json"), {{"bookid", "1001"}}, "POST", refused,
                         &ObserverScreen::didLoad);
    client_.startRequest(url("/i/books/tags.json"), {}, "POST", timedOut, &ObserverScreen::didLoad);
    ASSERT_TRUE(runUntil([&] { return refused->calls.size() + timedOut->calls.size() == 2; }));

    const auto& status = refused->calls.at(0).response;
    EXPECT_FALSE(status.succeeded);
    EXPECT_EQ(status.statusCode, 503);
    // The observer gets the body that came with the 503, not just the status.
    EXPECT_EQ(text(status.body), "{\"error\":\"status 503\"}");

    const auto& timeout = timedOut->calls.at(0).response;
    EXPECT_FALSE(timeout.succeeded);
    // A timeout delivers no body at all, and the request was tried three times before failing.
    EXPECT_FALSE(timeout.body.has_value());
    // Tried three times in all.
    EXPECT_EQ(stub().requests("/i/books/tags.json").size(), 3u);
    EXPECT_TRUE(registry_.requests().empty());
}

TEST_F(ZTAPIClientTest, PicturePathBecomesAFilePartAndLeavesTheFields) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.path() / "avatar.jpg", "jpeg bytes");
    auto screen = std::make_shared<ObserverScreen>();
    // The "picture" path becomes a multipart file part with the file's bytes. It is removed both
    // from the form fields and from the params handed to the callback.
    Dictionary params{{"nickname", "读者"}, {"picture", (dir.path() / "avatar.jpg").string()}};
    client_.startRequest(url("/i/user/register.json"), params, "POST", screen,
                         &ObserverScreen::didLoad);
    ASSERT_TRUE(runUntil([&] { return !screen->calls.empty(); }));
    EXPECT_FALSE(screen->calls[0].params.contains("picture"));
    auto recorded = stub().requests("/i/user/register.json");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_TRUE(recorded[0].multipart);
    ASSERT_NE(recorded[0].file("picture"), nullptr);
    EXPECT_EQ(recorded[0].file("picture")->content, "jpeg bytes");
    EXPECT_EQ(recorded[0].field("nickname"), "读者");
    EXPECT_FALSE(recorded[0].field("picture").has_value());
}

// An empty address still returns true, but nothing is registered or queued, and one pass of the
// loop delivers no callback.
TEST_F(ZTAPIClientTest, EmptyAddressSendsNothing) {
    auto screen = std::make_shared<ObserverScreen>();
    EXPECT_TRUE(client_.startRequest("", {}, "POST", screen, &ObserverScreen::didLoad));
    EXPECT_TRUE(registry_.requests().empty());
    EXPECT_EQ(net::HttpQueue::shared().waitingCount() + net::HttpQueue::shared().runningCount(), 0);
    loop().runOnce();
    EXPECT_TRUE(screen->calls.empty());
}

TEST_F(ZTAPIClientTest, RemovingAnObserverDropsItsEntries) {
    service::Behaviour stall;
    stall.stall = true;
    stub().setBehaviour("/i/books/tags.json", stall);
    auto screen = std::make_shared<ObserverScreen>();
    client_.startRequest(url("/i/books/tags.json"), {}, "POST", screen, &ObserverScreen::didLoad);
    // Removing by raw pointer drops the entry at once. When the released reply arrives later, it
    // reaches no callback.
    registry_.removeObserver(screen.get());
    EXPECT_TRUE(registry_.requests().empty());
    stub().releaseStalled();
    ASSERT_TRUE(runUntil([] { return stub().requests("/i/books/tags.json").size() == 1; }));
    ASSERT_TRUE(runUntil([] { return net::HttpQueue::shared().runningCount() == 0; }));
    loop().runOnce();
    EXPECT_TRUE(screen->calls.empty());
}

using ZTAPIClientDeathTest = ZTAPIClientTest;

TEST_F(ZTAPIClientDeathTest, ObserverAndCallbackAreRequired) {
    // The threadsafe style re-runs the test binary for each death check, because the service and
    // the HTTP queue run their own threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto screen = std::make_shared<ObserverScreen>();
    // An empty observer aborts with a message naming ZTAPIClient and "observer"; a null callback
    // aborts with one naming "callback".
    EXPECT_DEATH(client_.startRequest(url("/x"), {}, "POST", std::weak_ptr<void>(),
                                      [](auto&, auto&, auto&) {}),
                 "DataProvider/ZTAPIClient.*observer");
    EXPECT_DEATH(client_.startRequest(url("/x"), {}, "POST", std::weak_ptr<void>(screen), nullptr),
                 "DataProvider/ZTAPIClient.*callback");
}

}  // namespace
