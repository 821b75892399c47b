/*
 * Sends the feedback requests through the shared API client and turns its replies into
 * notifications. Both requests start from the device parameters plus the signed-in account's id.
 * Each passes the shared request weakly as observer and binds a member callback, which the client
 * invokes with that observer. The add request also sends system names and, when one is known, a
 * network field.
 */
#include "app/Store/ZTAPIRequest.h"

#include <sys/utsname.h>

#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/Store/ZTReplyResult.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

// The reachability monitor never runs on this platform: "not reachable".
constexpr int kNetworkStatus = 0;

struct SystemNames {
    std::string version;
    std::string platform;
};

// Kernel release and "sysname machine" from uname; both are empty when uname fails.
SystemNames systemNames() {
    struct utsname system {};
    if (::uname(&system) != 0) return {};
    return {system.release, std::string(system.sysname) + " " + system.machine};
}

// Adapts a member function to the client's callback by casting the observer back to T, so the
// observer passed with it must really be a T.
template <class T>
ZTAPIClient::Callback callback(void (T::*method)(const ZTAPIResponse&,
                                                 const foundation::Dictionary&)) {
    return [method](const std::shared_ptr<void>& observer, const ZTAPIResponse& response,
                    const foundation::Dictionary& params) {
        (static_cast<T*>(observer.get())->*method)(response, params);
    };
}

}  // namespace

ZTAPIRequest& ZTAPIRequest::sharedRequest() {
    // The heap-held shared pointer is never deleted, so the instance outlives exit and
    // shared_from_this works on it.
    static auto* const shared = new std::shared_ptr<ZTAPIRequest>(std::make_shared<ZTAPIRequest>());
    return **shared;
}

// With kNetworkStatus 0, this gives nothing and feedback goes without a "network" field.
std::optional<std::string> ZTAPIRequest::networkField(int status) {
    if (status == 2) return "0";
    if (status == 1) return "1";
    return std::nullopt;
}

foundation::Dictionary ZTAPIRequest::paramsWithAccount() const {
    auto params = ZTAPIClient::generateParamsForCurrentDevice();
    if (auto user = ZTAccountManager::sharedManager().getZentavoSnsAccount()) {
        // The account id is added only when the signed-in account has one.
        if (user->userId()) params.set("zentavoaccount", *user->userId());
    }
    return params;
}

void ZTAPIRequest::addUserFeedback(const std::string& content) {
    auto params = paramsWithAccount();
    params.set("content", content);
    const auto names = systemNames();
    params.set("os", names.version);
    params.set("platname", names.platform);
    if (auto network = networkField(kNetworkStatus)) params.set("network", *network);
    ZTAPIClient::sharedClient().startRequest(
        ZTBuildSettings::mainAPIHost() + "/i/feedback/create.json", std::move(params), "POST",
        std::weak_ptr<void>(shared_from_this()), callback(&ZTAPIRequest::_addUserFeedbackCallback));
}

void ZTAPIRequest::fetchUserFeedback(std::int32_t count, const std::optional<std::string>& maxid,
                                     const std::optional<std::string>& sinceid) {
    auto params = paramsWithAccount();
    params.set("count", std::to_string(count));
    if (maxid) params.set("maxid", *maxid);
    if (sinceid) params.set("sinceid", *sinceid);
    ZTAPIClient::sharedClient().startRequest(
        ZTBuildSettings::mainAPIHost() + "/i/feedback/get.json", std::move(params), "GET",
        std::weak_ptr<void>(shared_from_this()),
        callback(&ZTAPIRequest::_fetchUserFeedbackCallback));
}

void ZTAPIRequest::_addUserFeedbackCallback(const ZTAPIResponse& response,
                                            const foundation::Dictionary&) {
    // ztreply::accepted alone picks success or failure.
    foundation::NotificationCenter::defaultCenter().post(
        ztreply::accepted(response) ? kAddSuccess : kAddFailed, this);
}

void ZTAPIRequest::_fetchUserFeedbackCallback(const ZTAPIResponse& response,
                                              const foundation::Dictionary&) {
    foundation::Dictionary info;
    // A failed response is not parsed; a readable reply that is not an array posts the same empty
    // information as an empty page.
    auto reply = response.succeeded ? ztreply::json(response) : std::nullopt;
    if (!reply) {
        // A failed page is not the end of the threads: the screen may ask again.
        info.set(kFailedKey, true);
    } else if (reply->isArray() && !reply->array()->empty()) {
        info.set("data", *reply);
    }
    foundation::NotificationCenter::defaultCenter().post(kFetchDone, this, std::move(info));
}
