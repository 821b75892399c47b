// The store's requests against the local stand-in: the fields each request
// sends, and each list's way from the reply through the parse queue into
// its cache and its notification.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTAPIClient.h"
#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "tests/app/DataProvider/StoreFixture.h"

namespace {

using foundation::Dictionary;
using storefixture::NotificationRecorder;
using Fields = std::map<std::string, std::string>;
using Ids = std::vector<std::string>;

// Every case in the table goes through this one shared ZTTagRequestsManager, so every request it
// sends reaches the same local service, which records it.
ZTTagRequestsManager& requests() {
    return ZTTagRequestsManager::sharedManager();
}

// Builds a user with only an id. The table passes "u1" wherever it expects that id to come back as
// the zentavoaccount field.
std::shared_ptr<ZTUser> user(const char* id) {
    auto u = std::make_shared<ZTUser>();
    u->setUserId(id);
    return u;
}

// Builds a ZTAPIBook with only its id set. The same type stands for a book ("1001") and for a book
// list ("5001") in the cases below.
std::shared_ptr<ZTAPIBook> record(const char* id) {
    auto b = std::make_shared<ZTAPIBook>();
    b->setBookId(id);
    return b;
}

// Builds a tag with only tagid set. The list test requires the refreshed tag list to know id "11"
// before its category case runs.
std::shared_ptr<ZTTag> category(const char* id) {
    auto t = std::make_shared<ZTTag>();
    t->setTagid(id);
    return t;
}

// Stands for a screen that asked for something.
struct ListScreen {
    // Counts the callbacks delivered to this screen. The request test only checks that the count
    // ends above zero.
    int replies = 0;
    void didLoad(const ZTAPIResponse&, const Dictionary&) { ++replies; }
};

// Records every list notification from SetUp on, and signs the shared account out on teardown,
// because the social sign-in case stores "u1" as the signed-in account.
class StoreRequests : public storefixture::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Observing starts before any test body sends a request, so load() can compare counts from
        // the first call onward.
        recorder_ = NotificationRecorder::observeListNotifications();
    }
    void TearDown() override {
        // Without this, the account stored by the social sign-in case would add zentavoaccount to
        // requests in later tests.
        ZTAccountManager::sharedManager().deleteZentavoSnsAccount();
        ServiceTest::TearDown();
    }

    // Turns each device parameter into its textForm. That is the text the service records for form
    // fields, so the expected and sent maps compare entry by entry.
    Fields deviceFields() const {
        Fields fields;
        for (const auto& [key, value] : ZTAPIClient::generateParamsForCurrentDevice()) {
            fields[key] = value.textForm();
        }
        return fields;
    }

    // Returns nullopt when the archive under documents() can't be read. A missing cache then fails
    // a comparison with a list of ids instead of passing as an empty list.
    std::optional<Ids> cache(const std::string& name) const {
        auto books = storefiles::readBooks(documents() + "/" + name);
        if (!books) return std::nullopt;
        return storefixture::idsOf(*books);
    }

    // Sends and waits for the list's notification.
    void load(const std::function<void()>& send) {
        // The count is taken before sending, so only a notification posted after this send ends
        // the wait.
        std::size_t before = recorder_->count();
        send();
        // runUntil returns false when no new notification arrives in time, and the assertion then
        // ends the current test.
        ASSERT_TRUE(runUntil([&] { return recorder_->count() > before; }));
    }

    NotificationRecorder::Record last() const { return recorder_->records().back(); }

  public:  // for the table of requests
    // These two are public so the table's lambdas, which receive a StoreRequests&, can hand the
    // screen and its callback to the request methods.
    std::shared_ptr<ListScreen> screen_ = std::make_shared<ListScreen>();
    // bind wraps ListScreen::didLoad as the Callback type that the request methods take alongside
    // screen_.
    ZTTagRequestsManager::Callback didLoad_ = ZTTagRequestsManager::bind(&ListScreen::didLoad);

  protected:
    std::shared_ptr<NotificationRecorder> recorder_;
};

// what labels the trace, path is the one endpoint the request must hit, and send issues it. added
// lists the fields expected beyond the device parameters; a key in added replaces a device field
// of the same key when the expected map is built.
struct RequestCase {
    const char* what;
    const char* path;
    std::function<void(StoreRequests&)> send;
    Fields added;
};

// Every request, with the fields it adds to the device parameters. "u1" is
// the signed-in own account where the table passes one.
std::vector<RequestCase> requestCases() {
    // The lambdas capture these by value, so each holds its own shared_ptr copies after
    // requestCases returns.
    auto own = user("u1");
    auto book = record("1001");
    auto list = record("5001");
    auto tag = category("11");
    auto login = std::make_shared<ZTUser>();
    login->setUsername("reader@example.com");
    login->setPassword("demo-only");
    auto sns = std::make_shared<ZTUser>();
    sns->setUsername("access-token");
    sns->setPassword("token-secret");
    sns->setUserType(ZTUser::kSinaWeiboType);
    sns->setUserId("sina-7");
    // Its password is empty, and the expected fields for this user hold no secretkey. An empty
    // password is therefore left out rather than sent as an empty value.
    auto snsWithoutSecret = std::make_shared<ZTUser>();
    snsWithoutSecret->setUsername("access-token");
    snsWithoutSecret->setPassword("");
    snsWithoutSecret->setUserType(ZTUser::kRenrenType);
    using R = StoreRequests;
    // Patterns in the expected fields: a null user adds no zentavoaccount, and a first-page call
    // sends pi "0". A "forwarded" case reaches the same path through another manager. A user with
    // only an id sends no username or password at sign-in.
    return {
        {"tag list",
         "/i/books/tags.json",
         [](R& t) { requests().downloadTagsListWithObserver(t.screen_, t.didLoad_); },
         {}},
        {"tag list, forwarded",
         "/i/books/tags.json",
         [](R&) { ZTTagManager::sharedManager().updateTagsList(); },
         {}},
        {"tag books",
         "/i/books/gettags.json",
         [=](R&) { requests().loadTagBooks(tag, 24); },
         {{"tagid", "11"}, {"pi", "0"}, {"count", "24"}}},
        {"tag books, forwarded",
         "/i/books/gettags.json",
         [=](R&) { ZTBooksManager::sharedManager().loadMoreTagBooks(tag, 2, 24); },
         {{"tagid", "11"}, {"pi", "2"}, {"count", "24"}}},
        {"sign-in",
         "/i/user/login.json",
         [=](R& t) { requests().zentavoLoginWithUser(login, t.screen_, t.didLoad_); },
         {{"username", "reader@example.com"}, {"password", "demo-only"}, {"network", "2"}}},
        {"sign-in without a password",
         "/i/user/login.json",
         [=](R& t) { requests().zentavoLoginWithUser(user("x"), t.screen_, t.didLoad_); },
         {{"network", "2"}}},
        {"social sign-in, signed in",
         "/i/user/snslogin.json",
         [=](R& t) {
             // The account is stored before the social sign-in, so the request carries
             // zentavoaccount "u1". The test loop signs out again before the next case.
             ZTAccountManager::sharedManager().setZentavoSnsAccount(own);
             // From the social user, the username is sent as secret, the password as secretkey,
             // the user id as sectionid and the user type as sectiontype.
             requests().snsLoginWithUser(sns, t.screen_, t.didLoad_);
         },
         {{"secret", "access-token"},
          {"secretkey", "token-secret"},
          {"sectiontype", "41"},
          {"sectionid", "sina-7"},
          {"zentavoaccount", "u1"}}},
        {"social sign-in, empty secret",
         "/i/user/snslogin.json",
         [=](R& t) { requests().snsLoginWithUser(snsWithoutSecret, t.screen_, t.didLoad_); },
         {{"secret", "access-token"}, {"sectiontype", "9"}}},
        {"focus, signed in",
         "/i/books/focusrecommend.json",
         [=](R&) { requests().getFocusRecommendWithUser(own); },
         {{"zentavoaccount", "u1"}}},
        {"focus, signed out",
         "/i/books/focusrecommend.json",
         [](R&) { requests().getFocusRecommendWithUser(nullptr); },
         {}},
        {"book-list index",
         "/i/books/booklist.json",
         [](R&) { requests().getBookListPi(1, 24); },
         {{"pi", "1"}, {"count", "24"}}},
        {"related books",
         "/i/books/relativebooks.json",
         [=](R& t) { requests().getRelativeBooks(book, t.screen_, t.didLoad_); },
         {{"bookid", "1001"}}},
        {"comment with rating",
         "/i/books/comment.json",
         [=](R& t) { requests().postCommentUser(own, book, "好书", 4, t.screen_, t.didLoad_); },
         {{"zentavoaccount", "u1"},
          {"bookid", "1001"},
          {"content", "好书"},
          {"score", "4.000000"}}},
        {"rating 0, no text",
         "/i/books/comment.json",
         [=](R& t) {
             // With rating 0 and no text, neither content nor score is sent. With rating 4 the
             // score goes out in six-decimal form, "4.000000".
             requests().postCommentUser(own, book, std::nullopt, 0, t.screen_, t.didLoad_);
         },
         {{"zentavoaccount", "u1"}, {"bookid", "1001"}}},
        {"comments",
         "/i/books/comments.json",
         [=](R& t) { requests().loadCommentsUser(own, book, 24, t.screen_, t.didLoad_); },
         {{"zentavoaccount", "u1"}, {"bookid", "1001"}, {"pi", "0"}, {"count", "24"}}},
        {"more comments, signed out",
         "/i/books/comments.json",
         [=](R& t) {
             // A null user with page 1 sends no zentavoaccount, and the page index is sent as
             // given.
             requests().loadMoreCommentsUser(nullptr, book, 1, 24, t.screen_, t.didLoad_);
         },
         {{"bookid", "1001"}, {"pi", "1"}, {"count", "24"}}},
        {"book detail",
         "/i/books/getbookdetail.json",
         [=](R& t) { requests().getBookDetail(book, t.screen_, t.didLoad_); },
         {{"bookid", "1001"}}},
        {"book-list books",
         "/i/books/booklistbooks.json",
         [=](R&) { ZTBookListsManager::sharedManager().loadBookListBooks(list, 24); },
         {{"booklistid", "5001"}, {"pi", "0"}, {"count", "24"}}},
        {"more book-list books",
         "/i/books/booklistbooks.json",
         [=](R&) { requests().loadMoreBookListBooks(list, 1, 24); },
         {{"booklistid", "5001"}, {"pi", "1"}, {"count", "24"}}},
        {"latest, signed out",
         "/i/books/getlatestbook.json",
         [](R&) { requests().loadLatestBookWithUser(nullptr, 24); },
         {{"pi", "0"}, {"count", "24"}}},
        {"more latest",
         "/i/books/getlatestbook.json",
         [=](R&) { requests().loadMoreLatestBookWithUser(own, 2, 24); },
         {{"zentavoaccount", "u1"}, {"pi", "2"}, {"count", "24"}}},
        {"classic",
         "/i/books/getrecommend.json",
         [=](R&) { requests().loadClassicRecommendBookWithUser(own, 24); },
         {{"zentavoaccount", "u1"}, {"pi", "0"}, {"count", "24"}}},
        {"more classic",
         "/i/books/getrecommend.json",
         [](R&) { requests().loadMoreClassicRecommendBookWithUser(nullptr, 1, 24); },
         {{"pi", "1"}, {"count", "24"}}},
        {"ranking",
         "/i/books/topbooks.json",
         [=](R&) { requests().loadRankingBookWithUser(own, "hot", 24); },
         {{"zentavoaccount", "u1"}, {"cid", "hot"}, {"pi", "0"}, {"count", "24"}}},
        {"overall ranking",
         "/i/books/topbooks.json",
         [](R&) { requests().loadRankingBookWithUser(nullptr, "totalRank", 24); },
         {{"pi", "0"}, {"count", "24"}}},
        {"ranking without id",
         "/i/books/topbooks.json",
         [](R&) { requests().loadMoreRankingBookWithUser(nullptr, std::nullopt, 1, 24); },
         {{"pi", "1"}, {"count", "24"}}},
        {"cloud shelf",
         "/i/books/shelf.json",
         [=](R&) { requests().loadPersonalShelfBooksWithUser(own, "0", 24); },
         {{"zentavoaccount", "u1"}, {"type", "0"}, {"pi", "0"}, {"count", "24"}}},
        {"more cloud shelf",
         "/i/books/shelf.json",
         [=](R&) { requests().loadPersonalShelfBooksMoreWithUser(own, std::nullopt, 1, 24); },
         {{"zentavoaccount", "u1"}, {"pi", "1"}, {"count", "24"}}},
        {"add to shelf",
         "/i/books/addshelf.json",
         [=](R& t) { requests().addBookToShelfWithUser(own, book, t.screen_, t.didLoad_); },
         {{"zentavoaccount", "u1"}, {"bookid", "1001"}}},
    };
}

// Before each case, the recorded requests are cleared and the account is signed out. Only the
// request this case sends is then counted, and no account from an earlier case is carried over.
TEST_F(StoreRequests, EachRequestSendsExactlyItsFields) {
    for (const auto& c : requestCases()) {
        SCOPED_TRACE(c.what);
        service().clearRequests();
        ZTAccountManager::sharedManager().deleteZentavoSnsAccount();
        c.send(*this);
        ASSERT_TRUE(settle());
        auto recorded = service().requests();
        // Exactly one request: a case that sends nothing, or sends twice, fails here.
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].path, c.path);
        EXPECT_EQ(recorded[0].method, "POST");
        // All parameters travel in the POST body; none are in the query.
        EXPECT_TRUE(recorded[0].query.empty());
        Fields expected = deviceFields();
        for (const auto& [key, value] : c.added) expected[key] = value;
        // Copying into a map collapses repeated keys, so the size check below catches a field sent
        // twice, which the map comparison alone would not.
        Fields sent(recorded[0].form.begin(), recorded[0].form.end());
        EXPECT_EQ(sent.size(), recorded[0].form.size()) << "a field was sent twice";
        EXPECT_EQ(sent, expected);
    }
    // At least one case across the table delivered its reply to the screen's callback.
    EXPECT_GT(screen_->replies, 0);
}

// One paged list: how to ask for a page, its notification, its cache.
struct StoreListCase {
    const char* what;
    const char* path;
    // pi 0 calls the first-page method; any other value calls the matching "more" method with that
    // page index.
    std::function<void(std::int32_t pi)> load;
    const char* notification;
    // Each notification of this list, whether first page, more, or after a failure, must carry
    // exactly this userInfo.
    Dictionary userInfo;
    const char* cacheFile;
    Ids firstPage;
    // The cache after page 1: the first page's ids, followed by the ids the second page adds.
    Ids afterSecondPage;
};

// Page size is 2 for every list except the cloud shelf, which uses 1. With one id per page, the
// shelf goes from {"1001"} to {"1001","1003"}.
std::vector<StoreListCase> listCases() {
    auto own = user("u1");
    auto list = record("5001");
    auto tag = category("11");
    return {
        {"category",
         "/i/books/gettags.json",
         [=](int pi) {
             // The same ternary shape picks the first-page or "more" call in every case below.
             pi ? requests().loadMoreTagBooks(tag, pi, 2) : requests().loadTagBooks(tag, 2);
         },
         "kTagBooksLoad",
         {{"tagid", "11"}},
         "tag_11_0.plist",
         {"1001", "1004"},
         {"1001", "1004", "1005"}},
        {"book list",
         "/i/books/booklistbooks.json",
         [=](int pi) {
             pi ? requests().loadMoreBookListBooks(list, pi, 2)
                : requests().loadBookListBooks(list, 2);
         },
         "kBookListBooksLoad",
         {{"booklistid", "5001"}},
         "booklist_5001.plist",
         {"1001", "1004"},
         {"1001", "1004", "1002"}},
        {"latest",
         "/i/books/getlatestbook.json",
         [=](int pi) {
             pi ? requests().loadMoreLatestBookWithUser(own, pi, 2)
                : requests().loadLatestBookWithUser(own, 2);
         },
         "kLatestBooksLoad",
         {},
         "tag_latestTag_1.plist",
         {"1006", "1005"},
         {"1006", "1005", "1004", "1003"}},
        {"classic",
         "/i/books/getrecommend.json",
         [=](int pi) {
             pi ? requests().loadMoreClassicRecommendBookWithUser(own, pi, 2)
                : requests().loadClassicRecommendBookWithUser(own, 2);
         },
         "kClassicRecommendLoad",
         {},
         "tag_classicTag_2.plist",
         {"1003", "1001"},
         {"1003", "1001", "1002", "1005"}},
        {"ranking",
         "/i/books/topbooks.json",
         [=](int pi) {
             pi ? requests().loadMoreRankingBookWithUser(own, "hot", pi, 2)
                : requests().loadRankingBookWithUser(own, "hot", 2);
         },
         "kRankingBooksLoad",
         {{"cid", "hot"}},
         "tag_hot_3.plist",
         {"1001", "1003"},
         {"1001", "1003", "1002"}},
        {"overall ranking",
         "/i/books/topbooks.json",
         [=](int pi) {
             // A missing ranking id still yields cid "totalRank" in userInfo and the cache file
             // tag_totalRank_3.plist. In the request table, by contrast, a missing id sends no cid
             // field.
             pi ? requests().loadMoreRankingBookWithUser(own, std::nullopt, pi, 2)
                : requests().loadRankingBookWithUser(own, std::nullopt, 2);
         },
         "kRankingBooksLoad",
         {{"cid", "totalRank"}},
         "tag_totalRank_3.plist",
         {"1001", "1003"},
         {"1001", "1003", "1002", "1005"}},
        {"cloud shelf",
         "/i/books/shelf.json",
         [=](int pi) {
             pi ? requests().loadPersonalShelfBooksMoreWithUser(own, "0", pi, 1)
                : requests().loadPersonalShelfBooksWithUser(own, "0", 1);
         },
         "kPersonalShelfBooksLoad",
         {},
         "personalbooklist.plist",
         {"1001"},
         {"1001", "1003"}},
    };
}

// Selecting book list 5001 and refreshing the tags first lets the book-list case and the category
// case resolve the ids they ask for.
TEST_F(StoreRequests, EachListReachesItsCacheAndItsNotification) {
    auto list = record("5001");
    ZTBookListsManager::sharedManager().setCurrentSelectedBookList(list);
    ZTTagManager::sharedManager().updateTagsList();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ZTTagManager::sharedManager().categoryWithTagId("11"));

    for (const auto& c : listCases()) {
        SCOPED_TRACE(c.what);
        // For example, "kTagBooksLoad" gives "kTagBooksLoadNotification" for a first page and
        // "kTagBooksLoadMoreNotification" for later pages.
        const std::string loaded = std::string(c.notification) + "Notification";
        const std::string more = std::string(c.notification) + "MoreNotification";
        load([&] { c.load(0); });
        // After page 0 the cache holds exactly the first page, even if an earlier case wrote to
        // other files.
        EXPECT_EQ(cache(c.cacheFile), c.firstPage);
        EXPECT_EQ(last().name, loaded);
        EXPECT_EQ(last().userInfo, c.userInfo);

        load([&] { c.load(1); });
        // Page 1 is appended to the cached ids rather than replacing them.
        EXPECT_EQ(cache(c.cacheFile), c.afterSecondPage);
        EXPECT_EQ(last().name, more);
        EXPECT_EQ(last().userInfo, c.userInfo);

        // A failed reply, even one with a list for a body, changes nothing
        // and still ends the screen's loading.
        service().setBehaviour(c.path, {.status = 500, .body = "[]"});
        // The failed first-page request still posts the first-page notification, with the same
        // userInfo.
        load([&] { c.load(0); });
        EXPECT_EQ(cache(c.cacheFile), c.afterSecondPage);
        EXPECT_EQ(last().name, loaded);
        EXPECT_EQ(last().userInfo, c.userInfo);
        // Clearing the behaviour lets the next case, which may share a path such as topbooks.json,
        // get normal replies.
        service().clearBehaviours();
    }
    // Two books is what the cloud-shelf case's two one-book pages add up to; the failed reply did
    // not change the count.
    EXPECT_EQ(ZTPersonalShelfManager::sharedManager().getBookCount(), 2);
}

// A 503 reply carrying a list still leaves the categories empty. The next normal reply replaces
// them with three categories.
TEST_F(StoreRequests, TheTagListRefreshReplacesTheCategories) {
    auto& tags = ZTTagManager::sharedManager();
    service().setBehaviour("/i/books/tags.json",
                           {.status = 503, .body = R"({"list":[{"tagid":"9"}]})"});
    tags.updateTagsList();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(tags.tags().empty());

    service().clearBehaviours();
    tags.updateTagsList();
    ASSERT_TRUE(settle());
    auto categories = tags.tags();
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0]->tagname(), "古典诗词");
    EXPECT_EQ(categories[0]->subtag()->size(), 2u);
    // A fresh manager reads the stored list, so three categories here shows the reply was written
    // to disk.
    EXPECT_EQ(ZTTagManager().tags().size(), 3u);  // and it is on disk
}

TEST_F(StoreRequests, FocusListAndBookListIndex) {
    // The shared int owns the registration. The handler counts the posts and remembers which
    // object posted.
    auto observer = std::make_shared<int>(0);
    int focusPosts = 0;
    const void* poster = nullptr;
    foundation::NotificationCenter::defaultCenter().addObserver(
        observer, "kGetFocusRecommendNotification", nullptr,
        [&](int&, const foundation::Notification& n) {
            ++focusPosts;
            poster = n.object.get();
        });
    auto& lists = ZTBookListsManager::sharedManager();
    requests().getFocusRecommendWithUser(nullptr);
    ASSERT_TRUE(runUntil([&] { return focusPosts == 1; }));
    // The notification is posted by the requests manager itself.
    EXPECT_EQ(poster, &requests());
    auto focus = lists.focusArray();
    ASSERT_TRUE(focus);
    // The focus list mixes ids from books and book lists. Only the first item has type 1.
    EXPECT_EQ(storefixture::idsOf(*focus), (Ids{"1001", "5001", "1003"}));
    EXPECT_EQ((*focus)[0]->type(), 1);
    EXPECT_NE((*focus)[1]->type(), 1);

    // A failed reply still posts the focus notification, which is why focusPosts reaches 2.
    // focusArray stays the same pointer with the same three items.
    service().setBehaviour("/i/books/focusrecommend.json", {.status = 500});
    requests().getFocusRecommendWithUser(nullptr);
    ASSERT_TRUE(runUntil([&] { return focusPosts == 2; }));
    EXPECT_EQ(lists.focusArray(), focus);
    EXPECT_EQ(focus->size(), 3u);

    // After the book-list index, page 0, the list with id 5002 can be looked up by its id.
    requests().getBookListPi(0, 24);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(lists.bookListWithListId("5002"));
    EXPECT_EQ(lists.bookListWithListId("5002")->title(), "婉约与豪放");
}

}  // namespace
