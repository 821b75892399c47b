#pragma once
// Every request to the service's JSON web API goes through the client: the
// caller names a full address, the parameters (starting from the device
// parameters), a method, an observer and its callback; the client files the
// request in the registry under a new requestID, sends it on the HTTP
// client's shared queue and calls the observer back on the main thread with
// the response and the parameters. It reads no reply itself.
//
//   auto params = ZTAPIClient::generateParamsForCurrentDevice();
//   params.set("bookid", book->bookId);
//   ZTAPIClient::sharedClient().startRequest(host + "/i/books/getbookdetail.json", params,
//                                            "POST", self, &BookDetail::didGetDetail);
//
// An observer that has gone away by the time the reply arrives is not
// called, and its entry leaves the registry all the same.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/DataProvider/ZTAPIResponse.h"
#include "app/DataProvider/ZTRequestInfo.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpRequest.h"

class ZTAPIClient {
  public:
    using Callback = ZTRequestInfo::Callback;
    template <class T>
    using Method = void (T::*)(const ZTAPIResponse&, const foundation::Dictionary&);

    static constexpr double kTimeOutSeconds = 60;
    static constexpr int kRetriesOnTimeOut = 2;
    // A reply longer than this (after decoding) is a failure delivered
    // without a body: no store reply comes near it.
    static constexpr std::uint64_t kMaxReplyBytes = 8ull << 20;
    // The whole request, retries included, ends by then however slowly the
    // service answers.
    static constexpr double kDeadlineSeconds = 5 * 60;

    static ZTAPIClient& sharedClient();

    // "udid", "devicetype" ("9"), "key", "isShowContent" ("1") and "version";
    // a value that is missing leaves its key out.
    static foundation::Dictionary generateParamsForCurrentDevice();

    // Answers true in every case; an empty address sends nothing. Observer
    // and callback must be given (a caller's programming error otherwise:
    // the program stops).
    template <class T>
    bool startRequest(const std::string& url, foundation::Dictionary params,
                      const std::string& method, const std::shared_ptr<T>& observer,
                      Method<T> callback) {
        return startRequest(url, std::move(params), method, std::weak_ptr<void>(observer),
                            bind(callback));
    }
    bool startRequest(const std::string& url, foundation::Dictionary params,
                      const std::string& method, std::weak_ptr<void> observer, Callback callback);
    bool startRequest(const std::string& url, const std::optional<std::string>& username,
                      const std::optional<std::string>& password, foundation::Dictionary params,
                      const std::string& method, std::weak_ptr<void> observer, Callback callback);

    // Builds, registers and configures the request; nothing for an empty
    // address.
    std::shared_ptr<net::HttpRequest> formRequestWithURL(
        const std::string& url, const std::optional<std::string>& username,
        const std::optional<std::string>& password, foundation::Dictionary params,
        const std::string& method, std::weak_ptr<void> observer, Callback callback);

    static std::string getURLWithBaseURL(const std::string& url,
                                         const foundation::Dictionary& params);
    static void fillPOSTValuesWithHTTPRequest(net::HttpRequest& request,
                                              const foundation::Dictionary& params);

    void requestDidFinish(net::HttpRequest& request);
    void requestDidFail(net::HttpRequest& request);
    // Failures are the callers' to show.
    void showErrorHud() {}

    // 60 seconds unless changed (tests use short ones).
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    // kDeadlineSeconds unless changed (tests use short ones).
    void setDeadlineSeconds(double seconds) { deadlineSeconds_ = seconds; }

  private:
    template <class T>
    static Callback bind(Method<T> callback) {
        if (!callback) return nullptr;
        return [callback](const std::shared_ptr<void>& observer, const ZTAPIResponse& response,
                          const foundation::Dictionary& params) {
            (static_cast<T*>(observer.get())->*callback)(response, params);
        };
    }
    static void takeFileParts(net::HttpRequest& request, foundation::Dictionary& params);
    void deliver(net::HttpRequest& request);

    double timeOutSeconds_ = kTimeOutSeconds;
    double deadlineSeconds_ = kDeadlineSeconds;
};
