// The parse queue: each list's pages reach its cache (page 0 replaces, a
// later page appends) and its notification, posted on the main thread with
// the job as object, also for a failed reply.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTCpuConsumingOperation.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"
#include "tests/app/DataProvider/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using foundation::Dictionary;
using foundation::Value;
using storefixture::bookListJson;
using storefixture::jsonBytes;
using storefixture::NotificationRecorder;
using storefixture::textBytes;
using Ids = std::vector<std::string>;
using List = ZTListJob::List;
using Id = std::optional<std::string>;

// One paged list: whose books its request asked for, its notifications and
// where its cache is.
struct ParsedListCase {
    const char* what;
    List list;
    // Id the job carries; nullopt for lists that need none.
    Id id;
    const char* notification;
    const char* moreNotification;
    // Expected userInfo on both the first-page and later-page notification.
    Dictionary userInfo;
    // Cache file name inside Documents; category caches end in _0 and rankings in _3, so one id
    // maps to two different files.
    const char* cacheFile;
};

// Six lists, one per List kind the queue parses.
const ParsedListCase kLists[] = {
    {"category",
     List::Category,
     "11",
     "kTagBooksLoadNotification",
     "kTagBooksLoadMoreNotification",
     {{"tagid", "11"}},
     "tag_11_0.plist"},
    {"book list",
     List::BookList,
     "42",
     "kBookListBooksLoadNotification",
     "kBookListBooksLoadMoreNotification",
     {{"booklistid", "42"}},
     "booklist_42.plist"},
    {"latest",
     List::Latest,
     std::nullopt,
     "kLatestBooksLoadNotification",
     "kLatestBooksLoadMoreNotification",
     {},
     "tag_latestTag_1.plist"},
    {"classic",
     List::ClassicRecommend,
     std::nullopt,
     "kClassicRecommendLoadNotification",
     "kClassicRecommendLoadMoreNotification",
     {},
     "tag_classicTag_2.plist"},
    {"ranking",
     List::Ranking,
     "hot",
     "kRankingBooksLoadNotification",
     "kRankingBooksLoadMoreNotification",
     {{"cid", "hot"}},
     "tag_hot_3.plist"},
    {"cloud shelf",
     List::PersonalShelf,
     std::nullopt,
     "kPersonalShelfBooksLoadNotification",
     "kPersonalShelfBooksLoadMoreNotification",
     {},
     "personalbooklist.plist"},
};

// A page of a list as the request hands it over: nothing as reply stands
// for a failed request.
ZTListJob page(List list, bool laterPage, Id id, const std::optional<Value>& reply) {
    // Without a reply the body stays empty, which the queue treats as a failed request.
    ZTListJob job;
    job.list = list;
    job.laterPage = laterPage;
    job.id = std::move(id);
    if (reply) job.body = jsonBytes(*reply);
    return job;
}

class ParseQueue : public storefixture::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Seeds the category list so 1, 11 (a subtag of 1), 5 and new are known categories, and
        // selects book list 42, the id the book-list case expects.
        ZTTagManager::sharedManager().tagsListDownloaded(textBytes(
            R"({"list":[{"tagid":"1","subtag":[{"tagid":"11"}]},{"tagid":"5"},{"tagid":"new"}]})"));
        auto list = std::make_shared<ZTAPIBook>();
        list->setBookId("42");
        ZTBookListsManager::sharedManager().setCurrentSelectedBookList(list);
        // The recorder is installed after seeding, so it counts only notifications from the test's
        // own pages.
        recorder_ = NotificationRecorder::observeListNotifications();
    }

    // Queues a page of the list's first page (a later page) and waits for
    // its notification.
    void deliver(List list, Id id, const std::optional<Value>& reply) {
        queueAndWait(page(list, false, std::move(id), reply));
    }
    void deliverLater(List list, Id id, const std::optional<Value>& reply) {
        queueAndWait(page(list, true, std::move(id), reply));
    }
    // Takes the count before queuing, then runs until it grows. One notification per page pairs
    // each delivery with its own notification; three pages give a count of 3.
    void queueAndWait(ZTListJob job) {
        std::size_t before = recorder_->count();
        ZTThreadPoolManager::sharedManager().parseListPage(std::move(job));
        ASSERT_TRUE(runUntil([&] { return recorder_->count() > before; }));
    }

    std::optional<Ids> cache(const std::string& name) const {
        auto books = storefiles::readBooks(documents() + "/" + name);
        if (!books) return std::nullopt;
        return storefixture::idsOf(*books);
    }

    // The most recently recorded notification.
    NotificationRecorder::Record last() const { return recorder_->records().back(); }

    std::shared_ptr<NotificationRecorder> recorder_;
};

TEST_F(ParseQueue, EachListReplacesAppendsAndAnnounces) {
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.what);
        // bookListJson(start, n) gives n consecutive ids, so (1, 2) gives "1","2" and (3, 1) gives
        // "3".
        deliver(list.list, list.id, bookListJson(1, 2));
        EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2"}));
        EXPECT_EQ(last().name, list.notification);
        EXPECT_EQ(last().userInfo, list.userInfo);
        EXPECT_TRUE(last().onMainThread);

        deliverLater(list.list, list.id, bookListJson(3, 1));
        EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2", "3"}));
        EXPECT_EQ(last().name, list.moreNotification);
        EXPECT_EQ(last().userInfo, list.userInfo);

        // A failed request, a reply that is not JSON, and one that is not a
        // list change nothing but still end the screen's loading.
        for (auto reply : {std::optional<Value>(), std::optional<Value>("<html>"),
                           std::optional<Value>(Dictionary{{"error", "x"}})}) {
            deliver(list.list, list.id, reply);
            EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2", "3"}));
            EXPECT_EQ(last().name, list.notification);
            EXPECT_EQ(last().userInfo, list.userInfo);
            deliverLater(list.list, list.id, reply);
            EXPECT_EQ(last().name, list.moreNotification);
        }

        // A later page without books writes nothing.
        deliverLater(list.list, list.id, foundation::Array{});
        EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2", "3"}));

        deliver(list.list, list.id, bookListJson(7, 1));
        // A new first page replaces the whole cache: 1,2,3 becomes just 7.
        EXPECT_EQ(cache(list.cacheFile), (Ids{"7"}));
    }
}

TEST_F(ParseQueue, TheNotificationCarriesTheJobAndIsDeliveredBeforeItEnds) {
    // finishedWhileDelivered starts true, so it only turns false if the observer runs and sees an
    // unfinished operation.
    std::shared_ptr<foundation::Operation> seen;
    bool finishedWhileDelivered = true;
    auto observer = std::make_shared<int>(0);
    foundation::NotificationCenter::defaultCenter().addObserver(
        observer, "kLatestBooksLoadNotification", nullptr,
        [&](int&, const foundation::Notification& n) {
            // The notification object is untyped; it is cast back to the operation that posted it.
            seen = std::static_pointer_cast<foundation::Operation>(
                std::const_pointer_cast<void>(n.object.ref()));
            finishedWhileDelivered = seen->isFinished();
        });
    deliver(List::Latest, std::nullopt, bookListJson(1, 1));
    auto job = std::dynamic_pointer_cast<ZTCpuConsumingOperation>(seen);
    ASSERT_TRUE(job);
    EXPECT_EQ(job.get(), last().object);
    EXPECT_EQ(job->job().list, List::Latest);
    EXPECT_FALSE(job->job().laterPage);
    // The operation was not yet finished when its notification arrived.
    EXPECT_FALSE(finishedWhileDelivered);
}

TEST_F(ParseQueue, EmptyFirstPages) {
    deliver(List::Category, "5", bookListJson(1, 2));
    deliver(List::Ranking, "new", bookListJson(1, 2));

    deliver(List::Category, "5", foundation::Array{});
    // An empty first category page replaces the cache with an empty list.
    EXPECT_EQ(cache("tag_5_0.plist"), Ids{});
    // An empty ranking page keeps the ranking's books.
    deliver(List::Ranking, "new", foundation::Array{});
    // A ranking's empty first page keeps the books it already had.
    EXPECT_EQ(cache("tag_new_3.plist"), (Ids{"1", "2"}));
}

TEST_F(ParseQueue, RankingsAndCategoriesNeverShareACache) {
    // "new" is a category and a ranking; "5" is only a category; "hot" only a ranking.
    deliver(List::Ranking, "new", bookListJson(1, 1));
    deliver(List::Category, "new", bookListJson(2, 1));
    // The same id "new" is cached separately as ranking (_3) and category (_0).
    EXPECT_EQ(cache("tag_new_3.plist"), Ids{"1"});
    EXPECT_EQ(cache("tag_new_0.plist"), Ids{"2"});

    deliver(List::Ranking, "5", bookListJson(3, 1));
    // The userInfo key follows the list kind (cid for rankings, tagid for categories), even for an
    // id known only as the other kind.
    EXPECT_EQ(last().userInfo, (Dictionary{{"cid", "5"}}));
    deliver(List::Category, "hot", bookListJson(4, 1));
    EXPECT_EQ(last().userInfo, (Dictionary{{"tagid", "hot"}}));
    // An id unknown for the job's kind still gets its notification, but no cache file is written.
    EXPECT_FALSE(cache("tag_5_3.plist"));
    EXPECT_FALSE(cache("tag_hot_0.plist"));
    EXPECT_FALSE(cache("tag_hot_3.plist"));

    // The selected tag is used only for the list kind it belongs to.
    ZTTagManager::sharedManager().setCurrentSelectedTag(
        ZTTagManager::sharedManager().rankTagWithTagId("new"));
    // Selecting the ranking tag "new" does not redirect a category page: the category cache
    // changes and the ranking cache stays 1.
    deliver(List::Category, "new", bookListJson(5, 1));
    EXPECT_EQ(cache("tag_new_0.plist"), Ids{"5"});
    EXPECT_EQ(cache("tag_new_3.plist"), Ids{"1"});
}

TEST_F(ParseQueue, TheOverallRankingIsCachedAndAnnouncedByTheJobsTag) {
    deliver(List::Ranking, "totalRank", bookListJson(1, 2));
    // totalRank is not among the seeded ids, yet it is cached and announced under the job's own
    // id.
    EXPECT_EQ(cache("tag_totalRank_3.plist"), (Ids{"1", "2"}));
    EXPECT_EQ(last().userInfo, (Dictionary{{"cid", "totalRank"}}));
    deliverLater(List::Ranking, "totalRank", bookListJson(3, 1));
    EXPECT_EQ(cache("tag_totalRank_3.plist"), (Ids{"1", "2", "3"}));
    EXPECT_EQ(last().name, "kRankingBooksLoadMoreNotification");

    // A ranking reply that names no ranking at all has nowhere to go.
    deliver(List::Ranking, std::nullopt, bookListJson(9, 1));
    EXPECT_EQ(last().userInfo, Dictionary());
    EXPECT_EQ(cache("tag_totalRank_3.plist"), (Ids{"1", "2", "3"}));
}

TEST_F(ParseQueue, PagesApplyInArrivalOrderWithoutAFirstBookCheck) {
    auto job1 = page(List::Latest, true, std::nullopt, bookListJson(1, 2));
    auto job2 = page(List::Latest, true, std::nullopt, bookListJson(3, 2));
    auto& pool = ZTThreadPoolManager::sharedManager();
    pool.parseListPage(job1);
    pool.parseListPage(job2);
    pool.parseListPage(job1);  // the same page again is appended again
    ASSERT_TRUE(runUntil([&] { return recorder_->count() == 3; }));
    // Later pages append in queue order with no duplicate check: 1,2 then 3,4 then 1,2 again.
    EXPECT_EQ(cache("tag_latestTag_1.plist"), (Ids{"1", "2", "3", "4", "1", "2"}));

    // A page whose first book is the previous page's last is taken whole.
    deliver(List::Latest, std::nullopt, bookListJson(2, 1));
    deliver(List::Latest, std::nullopt, bookListJson(2, 3));
    // Both calls are first pages, so the second replaces the first: [2] becomes 2,3,4, with no
    // trimming of the repeated 2.
    EXPECT_EQ(cache("tag_latestTag_1.plist"), (Ids{"2", "3", "4"}));
}

TEST_F(ParseQueue, CloudShelfPagesAppendToTheShelf) {
    auto& shelf = ZTPersonalShelfManager::sharedManager();
    deliver(List::PersonalShelf, std::nullopt, bookListJson(1, 24));
    deliverLater(List::PersonalShelf, std::nullopt, bookListJson(25, 2));
    // 24 books from the first page plus 2 from the later page gives 26, in both the shelf manager
    // and its file.
    EXPECT_EQ(shelf.getBookCount(), 26);
    EXPECT_EQ(cache("personalbooklist.plist")->size(), 26u);
    // A new manager reads the shelf back from the file; its last book is id 26.
    EXPECT_EQ(ZTPersonalShelfManager().booksArray().back()->bookId(), "26");
}

TEST_F(ParseQueue, NonDictionaryElementsAreSkipped) {
    foundation::Array mixed = {storefixture::bookJson("1"), 5, "text", Value(),
                               storefixture::bookJson("2")};
    deliver(List::ClassicRecommend, std::nullopt, Value(mixed));
    // Only dictionary elements become books; the number, the string and the null are skipped.
    EXPECT_EQ(cache("tag_classicTag_2.plist"), (Ids{"1", "2"}));
}

}  // namespace
