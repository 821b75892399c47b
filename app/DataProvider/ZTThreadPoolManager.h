#pragma once
// The parse queue: one job at a time, in the order the replies arrived, so
// two pages of the same list are applied in that order. Called on the main
// thread; each call queues a job and returns at once.

#include <memory>

#include "app/DataProvider/ZTListJob.h"
#include "platform/foundation/OperationQueue.h"

class ZTThreadPoolManager {
  public:
    ZTThreadPoolManager();
    ZTThreadPoolManager(const ZTThreadPoolManager&) = delete;
    ZTThreadPoolManager& operator=(const ZTThreadPoolManager&) = delete;

    // Created on first use, never freed: its jobs wait for the main thread,
    // so the queue must never be waited for at exit.
    static ZTThreadPoolManager& sharedManager();

    foundation::OperationQueue& operationQueue() { return *operationQueue_; }

    // Queues the parsing of one page of a store list.
    void parseListPage(ZTListJob job);

  private:
    std::unique_ptr<foundation::OperationQueue> operationQueue_;
};
