#pragma once
// One job of the parse queue: parses one page of a store list, writes the
// list's cache and announces it with the list's notification, posted on the
// main thread with the job as object, also when the reply was missing or
// unreadable, so that a screen's loading always ends.
//
// The job's dictionary holds the reply body under "responseData" (absent
// when the request failed), the request's parameters under "params" and,
// for a ranking, the ranking's id under "cid" (the overall ranking sends
// none to the server but still has its cache and its announcement).

#include <cstdint>
#include <memory>

#include "app/DataProvider/ZTTag.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Value.h"

class ZTCpuConsumingOperation : public foundation::Operation {
  public:
    enum OperationType : std::int32_t {
        kTagBooks = 0,
        kTagBooksMore = 1,
        kBookListBooks = 2,
        kBookListBooksMore = 3,
        kLatestBooks = 4,
        kLatestBooksMore = 5,
        kClassicRecommend = 6,
        kClassicRecommendMore = 7,
        kRankingBooks = 8,
        kRankingBooksMore = 9,
        kPersonalShelfBooks = 10,
        kPersonalShelfBooksMore = 11,
    };

    ZTCpuConsumingOperation(foundation::Dictionary paramDict, std::int32_t operationType)
        : paramDict_(std::move(paramDict)), operationType_(operationType) {}

    const foundation::Dictionary& paramDict() const { return paramDict_; }
    std::int32_t operationType() const { return operationType_; }

    // Posts the notification named under "key" with the user information
    // under "userinfo", the job as object.
    void postNotificationInMainThreadFunc(const foundation::Dictionary& info);
    // Posts "kTagBooksLoadMoreNotification" on the calling thread.
    void notificationStatusLoadMore();

  protected:
    void main() override;

  private:
    void _parseTagBooksCallback(const foundation::Dictionary& params);
    void _parseTagBooksMoreCallback(const foundation::Dictionary& params);
    void _parseBookListBooksCallback(const foundation::Dictionary& params);
    void _parseBookListMoreBooksCallback(const foundation::Dictionary& params);
    void _parseLatestBooksCallback(const foundation::Dictionary& params);
    void _parseLatestBooksMoreCallback(const foundation::Dictionary& params);
    void _parseClassicRecommendBooksCallback(const foundation::Dictionary& params);
    void _parseClassicRecommendBooksMoreCallback(const foundation::Dictionary& params);
    void _parseRankingBooksCallback(const foundation::Dictionary& params);
    void _parseRankingBooksMoreCallback(const foundation::Dictionary& params);
    void _parsePersonalShelfCallback(const foundation::Dictionary& params);
    void _parsePersonalShelfMoreCallback(const foundation::Dictionary& params);

    // The tag lists: categories, recommendations and rankings.
    void parseTagPage(const foundation::Dictionary& params, const std::shared_ptr<ZTTag>& owner,
                      bool firstPage, bool keepCacheWhenEmpty, const char* notification,
                      foundation::Dictionary userInfo);
    void parseBookListPage(const foundation::Dictionary& params, bool firstPage,
                           const char* notification);
    void parseShelfPage(const foundation::Dictionary& params, bool firstPage,
                        const char* notification);
    void parseRankingPage(const foundation::Dictionary& params, bool firstPage,
                          const char* notification);
    void parseCategoryPage(const foundation::Dictionary& params, bool firstPage,
                           const char* notification);

    // Posts on the main thread and waits until every observer has run.
    void postAndWait(const char* notification, foundation::Dictionary userInfo);

    foundation::Dictionary paramDict_;
    std::int32_t operationType_;
};
