#pragma once
// For the fixtures of the layers that use the store data: whether every
// request of the data layer has ended and every parse job has run.

#include "app/DataProvider/ZTRequestsManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"

namespace testsupport {

inline bool storeDataIdle() {
    return ZTThreadPoolManager::sharedManager().operationQueue().operationCount() == 0 &&
           ZTRequestsManager::sharedManager().requests().empty();
}

}  // namespace testsupport
