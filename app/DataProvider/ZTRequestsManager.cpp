/*
 * Keeps pending requests in a map keyed by requestID; the changes assert that they run on the main
 * thread. removeObserver matches on the identity noted when each entry was made, so it also clears
 * entries whose observer has already gone.
 */
#include "app/DataProvider/ZTRequestsManager.h"

#include "platform/foundation/RunLoop.h"

ZTRequestsManager& ZTRequestsManager::sharedManager() {
    static ZTRequestsManager* manager = new ZTRequestsManager();
    return *manager;
}

void ZTRequestsManager::addRequest(const std::shared_ptr<ZTRequestInfo>& info) {
    ZT_ASSERT_MAIN_THREAD();
    // A second entry with the same requestID replaces the first.
    if (info) requests_[info->requestID()] = info;
}

void ZTRequestsManager::removeRequest(const std::shared_ptr<ZTRequestInfo>& info) {
    ZT_ASSERT_MAIN_THREAD();
    if (info) requests_.erase(info->requestID());
}

std::shared_ptr<ZTRequestInfo> ZTRequestsManager::requestByID(const std::string& requestID) const {
    auto it = requests_.find(requestID);
    return it == requests_.end() ? nullptr : it->second;
}

void ZTRequestsManager::removeObserver(const void* observer) {
    ZT_ASSERT_MAIN_THREAD();
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->second->observerIdentity() == observer) {
            // erase returns the next iterator, so the loop goes on without touching the erased
            // node.
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
}
