#pragma once
// For the fixtures of the layers that use the store data: whether the data
// layer is at rest, and its shared managers emptied as a new launch finds
// them.

#include <optional>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTRequestsManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"

namespace testsupport {

// Every request of the data layer has ended and every parse job has run.
inline bool storeDataIdle() {
    return ZTThreadPoolManager::sharedManager().operationQueue().operationCount() == 0 &&
           ZTRequestsManager::sharedManager().requests().empty();
}

// Forgets what the shared managers keep in memory (tags, book lists, the
// lists' books, the cloud shelf); their files stay.
inline void forgetStoreMemoryState() {
    auto& tags = ZTTagManager::sharedManager();
    tags.setTags({});
    tags.setCurrentSelectedTag(nullptr);
    tags.setCurrentTagBooksArray({});
    auto& lists = ZTBookListsManager::sharedManager();
    lists.setFocusArray({});
    lists.setBookListArray({});
    lists.setCurrentSelectedBookList(nullptr);
    lists.setCurrentBooksArray(std::nullopt);
    ZTBooksManager::sharedManager().setCurrentBooksArray(std::nullopt);
    ZTPersonalShelfManager::sharedManager().setBooksArray({});
}

}  // namespace testsupport
