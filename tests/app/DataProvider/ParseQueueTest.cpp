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
using Queue = void (ZTThreadPoolManager::*)(Dictionary);

// One paged list: its two jobs, what its request sent, where its cache is.
struct ListCase {
    const char* what;
    Queue first;
    Queue more;
    Dictionary params;
    const char* notification;
    const char* moreNotification;
    Dictionary userInfo;
    const char* cacheFile;
};

const ListCase kLists[] = {
    {"category",
     &ZTThreadPoolManager::parseTagBooksCallback,
     &ZTThreadPoolManager::parseTagBooksMoreCallback,
     {{"tagid", "11"}, {"pi", "0"}},
     "kTagBooksLoadNotification",
     "kTagBooksLoadMoreNotification",
     {{"tagid", "11"}},
     "tag_11_0.plist"},
    {"book list",
     &ZTThreadPoolManager::parseBookListBooksCallback,
     &ZTThreadPoolManager::parseBookListMoreBooksCallback,
     {{"booklistid", 42}},
     "kBookListBooksLoadNotification",
     "kBookListBooksLoadMoreNotification",
     {{"booklistid", "42"}},
     "booklist_42.plist"},
    {"latest",
     &ZTThreadPoolManager::parseLatestBooksCallback,
     &ZTThreadPoolManager::parseLatestBooksMoreCallback,
     {{"zentavoaccount", "u1"}},
     "kLatestBooksLoadNotification",
     "kLatestBooksLoadMoreNotification",
     {},
     "tag_latestTag_1.plist"},
    {"classic",
     &ZTThreadPoolManager::parseClassicRecommendBooksCallback,
     &ZTThreadPoolManager::parseClassicRecommendBooksMoreCallback,
     {},
     "kClassicRecommendLoadNotification",
     "kClassicRecommendLoadMoreNotification",
     {},
     "tag_classicTag_2.plist"},
    {"ranking",
     &ZTThreadPoolManager::parseRankingBooksCallback,
     &ZTThreadPoolManager::parseRankingBooksMoreCallback,
     {{"cid", "hot"}},
     "kRankingBooksLoadNotification",
     "kRankingBooksLoadMoreNotification",
     {{"cid", "hot"}},
     "tag_hot_3.plist"},
    {"cloud shelf",
     &ZTThreadPoolManager::parsePersonalShelfBooksCallback,
     &ZTThreadPoolManager::parsePersonalShelfBooksMoreCallback,
     {{"type", "0"}},
     "kPersonalShelfBooksLoadNotification",
     "kPersonalShelfBooksLoadMoreNotification",
     {},
     "personalbooklist.plist"},
};

class ParseQueue : public storefixture::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ZTTagManager::sharedManager().tagsListDownloaded(textBytes(
            R"({"list":[{"tagid":"1","subtag":[{"tagid":"11"}]},{"tagid":"5"},{"tagid":"new"}]})"));
        auto list = std::make_shared<ZTAPIBook>();
        list->setBookId("42");
        ZTBookListsManager::sharedManager().setCurrentSelectedBookList(list);
        recorder_ = NotificationRecorder::observeListNotifications();
    }

    // Queues a reply (nothing: a failed request) and waits for its notification.
    void deliver(Queue queue, const Dictionary& params, std::optional<Value> reply,
                 Dictionary extra = {}) {
        Dictionary job = std::move(extra);
        if (reply) job.set("responseData", foundation::Data{jsonBytes(*reply)});
        job.set("params", params);
        std::size_t before = recorder_->count();
        (ZTThreadPoolManager::sharedManager().*queue)(std::move(job));
        ASSERT_TRUE(runUntil([&] { return recorder_->count() > before; }));
    }

    std::optional<Ids> cache(const std::string& name) const {
        auto books = storefiles::readBooks(documents() + "/" + name);
        if (!books) return std::nullopt;
        return storefixture::idsOf(*books);
    }

    NotificationRecorder::Record last() const { return recorder_->records().back(); }

    std::shared_ptr<NotificationRecorder> recorder_;
};

TEST_F(ParseQueue, EachListReplacesAppendsAndAnnounces) {
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.what);
        deliver(list.first, list.params, bookListJson(1, 2));
        EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2"}));
        EXPECT_EQ(last().name, list.notification);
        EXPECT_EQ(last().userInfo, list.userInfo);
        EXPECT_TRUE(last().onMainThread);

        deliver(list.more, list.params, bookListJson(3, 1));
        EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2", "3"}));
        EXPECT_EQ(last().name, list.moreNotification);
        EXPECT_EQ(last().userInfo, list.userInfo);

        // A failed request, a reply that is not JSON, and one that is not a
        // list change nothing but still end the screen's loading.
        for (auto reply : {std::optional<Value>(), std::optional<Value>("<html>"),
                           std::optional<Value>(Dictionary{{"error", "x"}})}) {
            deliver(list.first, list.params, reply);
            EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2", "3"}));
            EXPECT_EQ(last().name, list.notification);
            EXPECT_EQ(last().userInfo, list.userInfo);
            deliver(list.more, list.params, reply);
            EXPECT_EQ(last().name, list.moreNotification);
        }

        // A later page without books writes nothing.
        deliver(list.more, list.params, foundation::Array{});
        EXPECT_EQ(cache(list.cacheFile), (Ids{"1", "2", "3"}));

        deliver(list.first, list.params, bookListJson(7, 1));
        EXPECT_EQ(cache(list.cacheFile), (Ids{"7"}));
    }
}

TEST_F(ParseQueue, TheNotificationCarriesTheJobAndIsDeliveredBeforeItEnds) {
    std::shared_ptr<foundation::Operation> seen;
    bool finishedWhileDelivered = true;
    auto observer = std::make_shared<int>(0);
    foundation::NotificationCenter::defaultCenter().addObserver(
        observer, "kLatestBooksLoadNotification", nullptr,
        [&](int&, const foundation::Notification& n) {
            seen = std::static_pointer_cast<foundation::Operation>(
                std::const_pointer_cast<void>(n.object.ref()));
            finishedWhileDelivered = seen->isFinished();
        });
    deliver(&ZTThreadPoolManager::parseLatestBooksCallback, {}, bookListJson(1, 1));
    auto job = std::dynamic_pointer_cast<ZTCpuConsumingOperation>(seen);
    ASSERT_TRUE(job);
    EXPECT_EQ(job.get(), last().object);
    EXPECT_EQ(job->operationType(), ZTCpuConsumingOperation::kLatestBooks);
    EXPECT_FALSE(finishedWhileDelivered);
}

TEST_F(ParseQueue, EmptyFirstPages) {
    auto category = &ZTThreadPoolManager::parseTagBooksCallback;
    auto ranking = &ZTThreadPoolManager::parseRankingBooksCallback;
    deliver(category, {{"tagid", "5"}}, bookListJson(1, 2));
    deliver(ranking, {{"cid", "new"}}, bookListJson(1, 2));

    deliver(category, {{"tagid", "5"}}, foundation::Array{});
    EXPECT_EQ(cache("tag_5_0.plist"), Ids{});
    // An empty ranking page keeps the ranking's books.
    deliver(ranking, {{"cid", "new"}}, foundation::Array{});
    EXPECT_EQ(cache("tag_new_3.plist"), (Ids{"1", "2"}));
}

TEST_F(ParseQueue, RankingsAndCategoriesNeverShareACache) {
    // "new" is a category and a ranking; "5" is only a category; "hot" only a ranking.
    deliver(&ZTThreadPoolManager::parseRankingBooksCallback, {{"cid", "new"}}, bookListJson(1, 1));
    deliver(&ZTThreadPoolManager::parseTagBooksCallback, {{"tagid", "new"}}, bookListJson(2, 1));
    EXPECT_EQ(cache("tag_new_3.plist"), Ids{"1"});
    EXPECT_EQ(cache("tag_new_0.plist"), Ids{"2"});

    deliver(&ZTThreadPoolManager::parseRankingBooksCallback, {{"cid", "5"}}, bookListJson(3, 1));
    EXPECT_EQ(last().userInfo, (Dictionary{{"cid", "5"}}));
    deliver(&ZTThreadPoolManager::parseTagBooksCallback, {{"tagid", "hot"}}, bookListJson(4, 1));
    EXPECT_EQ(last().userInfo, (Dictionary{{"tagid", "hot"}}));
    EXPECT_FALSE(cache("tag_5_3.plist"));
    EXPECT_FALSE(cache("tag_hot_0.plist"));
    EXPECT_FALSE(cache("tag_hot_3.plist"));

    // The selected tag is used only for the list kind it belongs to.
    ZTTagManager::sharedManager().setCurrentSelectedTag(
        ZTTagManager::sharedManager().rankTagWithTagId("new"));
    deliver(&ZTThreadPoolManager::parseTagBooksCallback, {{"tagid", "new"}}, bookListJson(5, 1));
    EXPECT_EQ(cache("tag_new_0.plist"), Ids{"5"});
    EXPECT_EQ(cache("tag_new_3.plist"), Ids{"1"});
}

TEST_F(ParseQueue, TheOverallRankingIsCachedAndAnnouncedByTheJobsTag) {
    deliver(&ZTThreadPoolManager::parseRankingBooksCallback, {{"pi", "0"}}, bookListJson(1, 2),
            {{"cid", "totalRank"}});
    EXPECT_EQ(cache("tag_totalRank_3.plist"), (Ids{"1", "2"}));
    EXPECT_EQ(last().userInfo, (Dictionary{{"cid", "totalRank"}}));
    deliver(&ZTThreadPoolManager::parseRankingBooksMoreCallback, {{"pi", "1"}}, bookListJson(3, 1),
            {{"cid", "totalRank"}});
    EXPECT_EQ(cache("tag_totalRank_3.plist"), (Ids{"1", "2", "3"}));
    EXPECT_EQ(last().name, "kRankingBooksLoadMoreNotification");

    // A ranking reply that names no ranking at all has nowhere to go.
    deliver(&ZTThreadPoolManager::parseRankingBooksCallback, {}, bookListJson(9, 1));
    EXPECT_EQ(last().userInfo, Dictionary());
    EXPECT_EQ(cache("tag_totalRank_3.plist"), (Ids{"1", "2", "3"}));
}

TEST_F(ParseQueue, PagesApplyInArrivalOrderWithoutAFirstBookCheck) {
    auto more = &ZTThreadPoolManager::parseLatestBooksMoreCallback;
    Dictionary job1{{"responseData", foundation::Data{jsonBytes(bookListJson(1, 2))}}};
    Dictionary job2{{"responseData", foundation::Data{jsonBytes(bookListJson(3, 2))}}};
    auto& pool = ZTThreadPoolManager::sharedManager();
    (pool.*more)(job1);
    (pool.*more)(job2);
    (pool.*more)(job1);  // the same page again is appended again
    ASSERT_TRUE(runUntil([&] { return recorder_->count() == 3; }));
    EXPECT_EQ(cache("tag_latestTag_1.plist"), (Ids{"1", "2", "3", "4", "1", "2"}));

    // A page whose first book is the previous page's last is taken whole.
    auto first = &ZTThreadPoolManager::parseLatestBooksCallback;
    deliver(first, {}, bookListJson(2, 1));
    deliver(first, {}, bookListJson(2, 3));
    EXPECT_EQ(cache("tag_latestTag_1.plist"), (Ids{"2", "3", "4"}));
}

TEST_F(ParseQueue, CloudShelfPagesAppendToTheShelf) {
    auto& shelf = ZTPersonalShelfManager::sharedManager();
    deliver(&ZTThreadPoolManager::parsePersonalShelfBooksCallback, {}, bookListJson(1, 24));
    deliver(&ZTThreadPoolManager::parsePersonalShelfBooksMoreCallback, {}, bookListJson(25, 2));
    EXPECT_EQ(shelf.getBookCount(), 26);
    EXPECT_EQ(cache("personalbooklist.plist")->size(), 26u);
    EXPECT_EQ(ZTPersonalShelfManager().booksArray().back()->bookId(), "26");
}

TEST_F(ParseQueue, NonDictionaryElementsAreSkipped) {
    foundation::Array mixed = {storefixture::bookJson("1"), 5, "text", Value(),
                               storefixture::bookJson("2")};
    deliver(&ZTThreadPoolManager::parseClassicRecommendBooksCallback, {}, Value(mixed));
    EXPECT_EQ(cache("tag_classicTag_2.plist"), (Ids{"1", "2"}));
}

}  // namespace
