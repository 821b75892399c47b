#pragma once
// The feedback requests of the web API: sending a message and fetching a
// page of threads. The answers travel as notifications posted on the main
// thread with the shared request as object:
//   "kAddUserFeedbackSuccess" / "kAddUserFeedbackFailed" (no user information);
//   "kFetchUserFeedbackDone" with {"data": the threads} when the reply holds
//   at least one thread, with {"failed": true} when no reply could be read
//   (the request failed), and without user information for an empty page.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/DataProvider/ZTAPIResponse.h"
#include "platform/foundation/Value.h"

class ZTAPIRequest : public std::enable_shared_from_this<ZTAPIRequest> {
  public:
    static constexpr const char* kAddSuccess = "kAddUserFeedbackSuccess";
    static constexpr const char* kAddFailed = "kAddUserFeedbackFailed";
    static constexpr const char* kFetchDone = "kFetchUserFeedbackDone";
    static constexpr const char* kFailedKey = "failed";

    // Created on first use, never freed.
    static ZTAPIRequest& sharedRequest();

    void addUserFeedback(const std::string& content);
    void fetchUserFeedback(std::int32_t count, const std::optional<std::string>& maxid,
                           const std::optional<std::string>& sinceid);

    void _addUserFeedbackCallback(const ZTAPIResponse& response, const foundation::Dictionary&);
    void _fetchUserFeedbackCallback(const ZTAPIResponse& response, const foundation::Dictionary&);

    // The "network" field for a reachability status (2 Wi-Fi, 1 mobile);
    // nothing for any other status.
    static std::optional<std::string> networkField(int status);

  private:
    foundation::Dictionary paramsWithAccount() const;
};
