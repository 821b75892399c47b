#pragma once
// One job of the parse queue: parses one page of a store list, writes the
// list's cache and announces it with the list's notification
// (ZTListNotifications.h), posted on the main thread with the job as
// object, also when the reply was missing or unreadable, so that a screen's
// loading always ends.

#include <memory>

#include "app/DataProvider/ZTListJob.h"
#include "app/DataProvider/ZTTag.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/Value.h"

class ZTCpuConsumingOperation : public foundation::Operation {
  public:
    explicit ZTCpuConsumingOperation(ZTListJob job) : job_(std::move(job)) {}

    const ZTListJob& job() const { return job_; }

    // Posts the notification with the user information, the job as object.
    void postNotificationInMainThreadFunc(const char* name, const foundation::Dictionary& userInfo);
    // Posts "kTagBooksLoadMoreNotification" on the calling thread.
    void notificationStatusLoadMore();

  protected:
    void main() override;

  private:
    // The tag lists: categories, recommendations and rankings.
    void parseTagPage(const std::shared_ptr<ZTTag>& owner, bool keepCacheWhenEmpty,
                      foundation::Dictionary userInfo);
    void parseCategoryPage();
    void parseRankingPage();
    void parseBookListPage();
    void parseShelfPage();

    // The list's notification for this job's page.
    const char* notification() const;
    // Posts on the main thread and waits until every observer has run.
    void postAndWait(foundation::Dictionary userInfo);

    ZTListJob job_;
};
