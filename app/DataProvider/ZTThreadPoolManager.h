#pragma once
// The parse queue: one job at a time, in the order the replies arrived, so
// two pages of the same list are applied in that order. Called on the main
// thread; each call queues a job and returns at once.

#include <memory>

#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Value.h"

class ZTThreadPoolManager {
  public:
    ZTThreadPoolManager();
    ZTThreadPoolManager(const ZTThreadPoolManager&) = delete;
    ZTThreadPoolManager& operator=(const ZTThreadPoolManager&) = delete;

    // Created on first use, never freed: its jobs wait for the main thread,
    // so the queue must never be waited for at exit.
    static ZTThreadPoolManager& sharedManager();

    foundation::OperationQueue& operationQueue() { return *operationQueue_; }

    // Each argument: {"responseData": body (absent on failure), "params":
    // the request's parameters} and, for rankings, "cid".
    void parseTagBooksCallback(foundation::Dictionary paramDict);
    void parseTagBooksMoreCallback(foundation::Dictionary paramDict);
    void parseBookListBooksCallback(foundation::Dictionary paramDict);
    void parseBookListMoreBooksCallback(foundation::Dictionary paramDict);
    void parseLatestBooksCallback(foundation::Dictionary paramDict);
    void parseLatestBooksMoreCallback(foundation::Dictionary paramDict);
    void parseClassicRecommendBooksCallback(foundation::Dictionary paramDict);
    void parseClassicRecommendBooksMoreCallback(foundation::Dictionary paramDict);
    void parseRankingBooksCallback(foundation::Dictionary paramDict);
    void parseRankingBooksMoreCallback(foundation::Dictionary paramDict);
    void parsePersonalShelfBooksCallback(foundation::Dictionary paramDict);
    void parsePersonalShelfBooksMoreCallback(foundation::Dictionary paramDict);

  private:
    void queue(foundation::Dictionary paramDict, std::int32_t type);

    std::unique_ptr<foundation::OperationQueue> operationQueue_;
};
