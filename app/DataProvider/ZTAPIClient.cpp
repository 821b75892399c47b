/*
 * Sends web API requests and routes each reply back to the observer that asked for it.
 * formRequestWithURL builds the HTTP request, with a query string for GET and form values for
 * POST. It files a ZTRequestInfo in the shared registry and stamps the request with that entry's
 * requestID. The finish and fail handlers go through the shared client, find the entry by that id,
 * remove it and call the callback only while the observer lives. The activity indicator is raised
 * once per started request and lowered once in deliver.
 */
#include "app/DataProvider/ZTAPIClient.h"

#include <cstdio>
#include <cstdlib>

#include "app/DataProvider/ZTBuildSettings.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "app/Supports/RMNetworkActivityIndicator.h"
#include "app/Supports/UIApplicationUVABase.h"
#include "app/Supports/UIDeviceUVABase.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/UrlEncoding.h"

namespace {

constexpr const char* kRequestIDKey = "RequestID";

// Logs and then stops the program in every build, unlike assert, which does nothing in release
// builds.
[[noreturn]] void assertionFailed(const char* expression) {
    foundation::logError("DataProvider/ZTAPIClient: assertion failed: %s", expression);
    std::abort();
}

void setIfPresent(foundation::Dictionary& params, const char* key, const std::string& value) {
    // An empty value leaves its key out, so a device without an identifier sends no "udid" at all
    // rather than an empty one.
    if (!value.empty()) params.set(key, value);
}

bool isGetMethod(const std::string& method) {
    // An empty method counts as GET, so its parameters go into the query string.
    return method.empty() || method == "GET";
}

}  // namespace

ZTAPIClient& ZTAPIClient::sharedClient() {
    // Allocated once and never deleted, so no destructor runs at exit while a request can still
    // call back through it.
    static ZTAPIClient* client = new ZTAPIClient();
    return *client;
}

foundation::Dictionary ZTAPIClient::generateParamsForCurrentDevice() {
    foundation::Dictionary params;
    setIfPresent(params, "udid", UIDeviceUVABase::deviceIdentifier());
    params.set("devicetype", "9");
    setIfPresent(params, "key", ZTBuildSettings::apiKey());
    params.set("isShowContent", "1");
    setIfPresent(params, "version", UIApplicationUVABase::bundleVersion());
    return params;
}

bool ZTAPIClient::startRequest(const std::string& url, foundation::Dictionary params,
                               const std::string& method, std::weak_ptr<void> observer,
                               Callback callback) {
    return startRequest(url, std::nullopt, std::nullopt, std::move(params), method,
                        std::move(observer), std::move(callback));
}

bool ZTAPIClient::startRequest(const std::string& url, const std::optional<std::string>& username,
                               const std::optional<std::string>& password,
                               foundation::Dictionary params, const std::string& method,
                               std::weak_ptr<void> observer, Callback callback) {
    auto request = formRequestWithURL(url, username, password, std::move(params), method,
                                      std::move(observer), std::move(callback));
    if (request) {
        request->start();
        RMNetworkActivityIndicator::sharedActivityIndicator()->startActivity();
    }
    return true;
}

std::shared_ptr<net::HttpRequest> ZTAPIClient::formRequestWithURL(
    const std::string& url, const std::optional<std::string>& username,
    const std::optional<std::string>& password, foundation::Dictionary params,
    const std::string& method, std::weak_ptr<void> observer, Callback callback) {
    // Checked before the empty-address return, so a missing observer or callback stops the program
    // even for a request that would send nothing.
    if (observer.expired()) assertionFailed("observer");
    if (!callback) assertionFailed("callback");
    if (url.empty()) return nullptr;
    ZT_ASSERT_MAIN_THREAD();

    bool get = isGetMethod(method);
    auto request = net::HttpRequest::create(get ? getURLWithBaseURL(url, params) : url);
    // File parts leave params before the registry copies them and before the rest become form
    // values, so a picture path is not also sent as a text field.
    if (method == "POST") takeFileParts(*request, params);

    auto info = std::make_shared<ZTRequestInfo>(std::move(observer), std::move(callback), request);
    info->setParams(params);
    // Registered before startRequest starts the request, so no reply can arrive for an id the
    // registry does not hold yet.
    ZTRequestsManager::sharedManager().addRequest(info);
    request->setUserInfo({{kRequestIDKey, info->requestID()}});

    // The handlers capture nothing and reach the client through sharedClient(), so the request
    // holds no reference to the observer.
    request->setOnFinished([](net::HttpRequest& r) { sharedClient().requestDidFinish(r); });
    request->setOnFailed([](net::HttpRequest& r) { sharedClient().requestDidFail(r); });
    request->setTimeOutSeconds(timeOutSeconds_);
    // With 2 retries, a request that keeps timing out is tried three times, up to 180 seconds at
    // the default timeout; the 300-second deadline caps the whole.
    request->setNumberOfTimesToRetryOnTimeout(kRetriesOnTimeOut);
    request->setDeadlineSeconds(deadlineSeconds_);
    request->setMaxResponseBytes(kMaxReplyBytes);
    // Credentials are set only when both are given; one without the other is ignored.
    if (username && password) request->setCredentials(*username, *password);
    if (method == "POST") {
        fillPOSTValuesWithHTTPRequest(*request, params);
        request->setMethod("POST");
    }
    return request;
}

// No caller sets either key; a request with such a part goes out as
// multipart form data.
void ZTAPIClient::takeFileParts(net::HttpRequest& request, foundation::Dictionary& params) {
    const foundation::Value& picture = params.get("picture");
    const foundation::Value& pictureData = params.get("pictureData");
    if (picture.isString() && !picture.string()->empty()) {
        request.addFile(*picture.string(), "picture");
        params.erase("picture");
    } else if (pictureData.isData() && !pictureData.data()->bytes.empty()) {
        request.addData(pictureData.data()->bytes, "picture");
        params.erase("pictureData");
    }
}

std::string ZTAPIClient::getURLWithBaseURL(const std::string& url,
                                           const foundation::Dictionary& params) {
    return net::appendQuery(url, params);
}

void ZTAPIClient::fillPOSTValuesWithHTTPRequest(net::HttpRequest& request,
                                                const foundation::Dictionary& params) {
    for (const auto& [key, value] : params) request.addPostValue(key, value);
}

void ZTAPIClient::requestDidFinish(net::HttpRequest& request) {
    deliver(request);
}

void ZTAPIClient::requestDidFail(net::HttpRequest& request) {
    deliver(request);
    showErrorHud();
}

void ZTAPIClient::deliver(net::HttpRequest& request) {
    ZT_ASSERT_MAIN_THREAD();
    // Every started request lowers the shared counter once, delivered or not.
    RMNetworkActivityIndicator::sharedActivityIndicator()->stopActivity();
    // A request without a string id in its user info, or whose entry is already gone, is dropped
    // after the indicator is lowered.
    const foundation::Value& id = request.userInfo().get(kRequestIDKey);
    auto& manager = ZTRequestsManager::sharedManager();
    auto info = id.isString() ? manager.requestByID(*id.string()) : nullptr;
    if (!info) return;
    // Out of the registry first: the callback may start requests of its own,
    // and a gone observer must not leave its entry behind.
    manager.removeRequest(info);
    auto observer = info->observer().lock();
    if (!observer) return;
    ZTAPIResponse response;
    response.statusCode = request.responseStatusCode();
    response.succeeded = request.result().succeeded();
    // A failed request keeps its body only when one arrived: a 404 with an error text hands the
    // text over, while a timeout hands none.
    if (response.succeeded || !request.responseData().empty()) {
        response.body = request.responseData();
    }
    // The locked shared_ptr keeps the observer alive for the whole call, so it cannot go away
    // while its method runs.
    info->callback()(observer, response, info->params());
}
