#pragma once
// One pending web API request of the registry.

#include <functional>
#include <memory>
#include <string>

#include "app/DataProvider/ZTAPIResponse.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpRequest.h"

class ZTRequestInfo {
  public:
    // Called on the main thread with the observer (alive), the response and
    // the parameters as sent.
    using Callback =
        std::function<void(const std::shared_ptr<void>& observer, const ZTAPIResponse& response,
                           const foundation::Dictionary& params)>;

    // Makes a new requestID. The observer is not kept alive by the entry: a
    // screen that has gone away is simply not called.
    ZTRequestInfo(std::weak_ptr<void> observer, Callback callback,
                  std::shared_ptr<net::HttpRequest> request);

    const std::string& requestID() const { return requestID_; }
    const std::shared_ptr<net::HttpRequest>& request() const { return request_; }
    const std::weak_ptr<void>& observer() const { return observer_; }
    // Which object the observer is, also once it has gone.
    const void* observerIdentity() const { return observerIdentity_; }
    const Callback& callback() const { return callback_; }
    const foundation::Dictionary& params() const { return params_; }
    void setParams(foundation::Dictionary params) { params_ = std::move(params); }

  private:
    std::string requestID_;
    std::shared_ptr<net::HttpRequest> request_;
    std::weak_ptr<void> observer_;
    const void* observerIdentity_;
    Callback callback_;
    foundation::Dictionary params_;
};
