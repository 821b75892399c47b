#pragma once
// The registry of pending web API requests, by requestID. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "app/DataProvider/ZTRequestInfo.h"

class ZTRequestsManager {
  public:
    static ZTRequestsManager& sharedManager();

    void addRequest(const std::shared_ptr<ZTRequestInfo>& info);
    void removeRequest(const std::shared_ptr<ZTRequestInfo>& info);
    std::shared_ptr<ZTRequestInfo> requestByID(const std::string& requestID) const;
    // Drops every entry whose observer is this object.
    void removeObserver(const void* observer);

    const std::map<std::string, std::shared_ptr<ZTRequestInfo>>& requests() const {
        return requests_;
    }

  private:
    std::map<std::string, std::shared_ptr<ZTRequestInfo>> requests_;
};
