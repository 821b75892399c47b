/*
 * Builds the POST parameters for each store web API call, starting from the device parameters and
 * adding user, book and page fields only when they are present, then sends them to the main API
 * host through ZTAPIClient. Replies take one of three routes. Paged book lists go through
 * postListPage, which wraps the reply in a ZTListJob for the thread pool. Focus recommendations
 * and book lists are stored in ZTBookListsManager and announced by notification. Every other reply
 * goes to the caller's observer and callback.
 */
#include "app/DataProvider/ZTTagRequestsManager.h"

#include <cstdio>

#include "app/DataProvider/ZTAccountManager.h"
#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBuildSettings.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/DataProvider/ZTTagManager.h"
#include "app/DataProvider/ZTThreadPoolManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"

namespace {

using foundation::Dictionary;
using List = ZTListJob::List;

// Absent values add no key, so the server sees the field missing rather than empty.
void setIfPresent(Dictionary& params, const char* key, const std::optional<std::string>& value) {
    if (value) params.set(key, *value);
}

void setUser(Dictionary& params, const std::shared_ptr<ZTUser>& user) {
    // A null user, or one without a userId, sends no "zentavoaccount".
    if (user) setIfPresent(params, "zentavoaccount", user->userId());
}

void setPage(Dictionary& params, std::int32_t pi, std::int32_t count) {
    // Both go as decimal text: page 2 of 20 sends "pi" = "2" and "count" = "20".
    params.set("pi", std::to_string(pi));
    params.set("count", std::to_string(count));
}

Dictionary deviceParams() {
    // Each call starts from its own copy of the device parameters, to which the request's own
    // fields are then added.
    return ZTAPIClient::generateParamsForCurrentDevice();
}

// The application never learns that it is on Wi-Fi (its reachability
// monitor is never created), so sign-in always reports the mobile network.
constexpr int kNetworkNotWiFi = 2;

// id names which category, book list or ranking the page belongs to; the latest, classic and shelf
// lists leave it empty.
ZTListJob listJob(List list, std::int32_t pi, bool laterPage,
                  std::optional<std::string> id = std::nullopt) {
    ZTListJob job;
    job.list = list;
    job.laterPage = laterPage;
    job.page = pi;
    job.id = std::move(id);
    return job;
}

std::optional<foundation::Array> jsonList(const ZTAPIResponse& response) {
    // A failure, a missing body or a reply that is not a JSON array gives nothing, and the caller
    // then leaves its stored list untouched.
    if (!response.succeeded || !response.body) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(response.body->data()),
                          response.body->size());
    auto reply = foundation::json::parse(text, foundation::json::Mode::Lenient);
    if (!reply || !reply->isArray()) return std::nullopt;
    return *reply->array();
}

// Focus entries that are not dictionaries still take a place, as empty records.
ZTAPIBookList recordsOf(const foundation::Array& items) {
    ZTAPIBookList records;
    for (const auto& item : items) records.push_back(std::make_shared<ZTAPIBook>(item));
    return records;
}

}  // namespace

ZTTagRequestsManager& ZTTagRequestsManager::sharedManager() {
    static auto* instance =
        new std::shared_ptr<ZTTagRequestsManager>(std::make_shared<ZTTagRequestsManager>());
    return **instance;
}

void ZTTagRequestsManager::post(const std::string& path, Dictionary params, Observer observer,
                                Callback callback) {
    // Every call is a POST to the main API host, with the path joined to it as given.
    ZTAPIClient::sharedClient().startRequest(ZTBuildSettings::mainAPIHost() + path,
                                             std::move(params), "POST", std::move(observer),
                                             std::move(callback));
}

// A failed request, or a status outside 2xx, hands over no body.
void ZTTagRequestsManager::postListPage(const std::string& path, Dictionary params, ZTListJob job) {
    post(
        path, std::move(params), weak_from_this(),
        [job](const std::shared_ptr<void>&, const ZTAPIResponse& response, const Dictionary& sent) {
            // Captured values are const inside the lambda, so the job is copied before its body
            // and params are filled in and it is moved to the thread pool.
            ZTListJob page = job;
            if (response.succeeded && response.body) page.body = *response.body;
            // The parameters as sent travel with the page even when the body is missing.
            page.params = sent;
            ZTThreadPoolManager::sharedManager().parseListPage(std::move(page));
        });
}

void ZTTagRequestsManager::downloadTagsListWithObserver(Observer observer, Callback callback) {
    // Sends only the device parameters; the caller's observer and callback get the raw reply.
    post("/i/books/tags.json", deviceParams(), std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::tagBooksPage(const std::shared_ptr<ZTTag>& tag, std::int32_t pi,
                                        std::int32_t count, bool laterPage) {
    // A null tag, or one without a tagid, sends no tag id and leaves the job without one.
    const auto tagid = tag ? tag->tagid() : std::nullopt;
    Dictionary params = deviceParams();
    setIfPresent(params, kListTagIdKey, tagid);
    setPage(params, pi, count);
    postListPage("/i/books/gettags.json", std::move(params),
                 listJob(List::Category, pi, laterPage, tagid));
}

void ZTTagRequestsManager::loadTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t count) {
    // The first page is page 0 with laterPage false; the loadMore variants pass their own pi with
    // laterPage set.
    tagBooksPage(tag, 0, count, false);
}

void ZTTagRequestsManager::loadMoreTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t pi,
                                            std::int32_t count) {
    tagBooksPage(tag, pi, count, true);
}

void ZTTagRequestsManager::zentavoLoginWithUser(const std::shared_ptr<ZTUser>& user,
                                                Observer observer, Callback callback) {
    Dictionary params = deviceParams();
    if (user) {
        // Username and password go as given, and either is left out when absent.
        setIfPresent(params, "username", user->username());
        setIfPresent(params, "password", user->password());
    }
    params.set("network", kNetworkNotWiFi);
    post("/i/user/login.json", std::move(params), std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::snsLoginWithUser(const std::shared_ptr<ZTUser>& user, Observer observer,
                                            Callback callback) {
    Dictionary params = deviceParams();
    if (user) {
        setIfPresent(params, "secret", user->username());
        // An empty password sends no "secretkey" at all.
        if (user->password() && !user->password()->empty()) {
            params.set("secretkey", *user->password());
        }
        params.set("sectiontype", user->userType());
        setIfPresent(params, "sectionid", user->userId());
    }
    // The account id comes from the stored SNS account, not from the user being signed in.
    setUser(params, ZTAccountManager::sharedManager().getZentavoSnsAccount());
    post("/i/user/snslogin.json", std::move(params), std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::getFocusRecommendWithUser(const std::shared_ptr<ZTUser>& user) {
    Dictionary params = deviceParams();
    // A null user sends the focus request with the device fields only.
    setUser(params, user);
    // The reply comes back to didGetFocusRecommend, with this manager as the observer.
    post("/i/books/focusrecommend.json", std::move(params), weak_from_this(),
         bind(&ZTTagRequestsManager::didGetFocusRecommend));
}

void ZTTagRequestsManager::didGetFocusRecommend(const ZTAPIResponse& response, const Dictionary&) {
    // The focus array is replaced only by a parsed array; the notification is posted either way,
    // so listeners learn the request has ended even when it failed.
    if (auto items = jsonList(response)) {
        ZTBookListsManager::sharedManager().setFocusArray(recordsOf(*items));
    }
    foundation::NotificationCenter::defaultCenter().post(kGetFocusRecommendNotification,
                                                         shared_from_this());
}

void ZTTagRequestsManager::getBookListPi(std::int32_t pi, std::int32_t count) {
    Dictionary params = deviceParams();
    // The book-list request carries paging but no user.
    setPage(params, pi, count);
    post("/i/books/booklist.json", std::move(params), weak_from_this(),
         bind(&ZTTagRequestsManager::didGetBookList));
}

void ZTTagRequestsManager::didGetBookList(const ZTAPIResponse& response, const Dictionary&) {
    // As with the focus list, the list is stored only from a parsed array and announced in every
    // case.
    if (auto items = jsonList(response)) {
        ZTBookListsManager::sharedManager().setBookListArray(recordsOf(*items));
    }
    foundation::NotificationCenter::defaultCenter().post(kGetBookListNotification,
                                                         shared_from_this());
}

void ZTTagRequestsManager::getRelativeBooks(const std::shared_ptr<ZTAPIBook>& book,
                                            Observer observer, Callback callback) {
    Dictionary params = deviceParams();
    // A null book, or one without a bookId, sends the request without "bookid".
    if (book) setIfPresent(params, "bookid", book->bookId());
    post("/i/books/relativebooks.json", std::move(params), std::move(observer),
         std::move(callback));
}

void ZTTagRequestsManager::postCommentUser(const std::shared_ptr<ZTUser>& user,
                                           const std::shared_ptr<ZTAPIBook>& book,
                                           const std::optional<std::string>& content, float score,
                                           Observer observer, Callback callback) {
    Dictionary params = deviceParams();
    // The user id, the book id and the content are each added only when present.
    setUser(params, user);
    if (book) setIfPresent(params, "bookid", book->bookId());
    setIfPresent(params, "content", content);
    // A score of 0 or less sends no "score"; otherwise %f writes six decimals, so 4.5 becomes
    // "4.500000".
    if (score > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", static_cast<double>(score));
        params.set("score", text);
    }
    post("/i/books/comment.json", std::move(params), std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::commentsPage(const std::shared_ptr<ZTUser>& user,
                                        const std::shared_ptr<ZTAPIBook>& book, std::int32_t pi,
                                        std::int32_t count, Observer observer, Callback callback) {
    Dictionary params = deviceParams();
    setUser(params, user);
    if (book) setIfPresent(params, "bookid", book->bookId());
    // Comment pages go back to the caller, not to the thread pool.
    setPage(params, pi, count);
    post("/i/books/comments.json", std::move(params), std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::loadCommentsUser(const std::shared_ptr<ZTUser>& user,
                                            const std::shared_ptr<ZTAPIBook>& book,
                                            std::int32_t count, Observer observer,
                                            Callback callback) {
    commentsPage(user, book, 0, count, std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::loadMoreCommentsUser(const std::shared_ptr<ZTUser>& user,
                                                const std::shared_ptr<ZTAPIBook>& book,
                                                std::int32_t pi, std::int32_t count,
                                                Observer observer, Callback callback) {
    commentsPage(user, book, pi, count, std::move(observer), std::move(callback));
}

void ZTTagRequestsManager::getBookDetail(const std::shared_ptr<ZTAPIBook>& book, Observer observer,
                                         Callback callback) {
    Dictionary params = deviceParams();
    if (book) setIfPresent(params, "bookid", book->bookId());
    post("/i/books/getbookdetail.json", std::move(params), std::move(observer),
         std::move(callback));
}

void ZTTagRequestsManager::bookListBooksPage(const std::shared_ptr<ZTAPIBook>& bookList,
                                             std::int32_t pi, std::int32_t count, bool laterPage) {
    // The book list's own bookId serves as its list id, both in the params and in the job.
    const auto listId = bookList ? bookList->bookId() : std::nullopt;
    Dictionary params = deviceParams();
    setIfPresent(params, kListBookListIdKey, listId);
    setPage(params, pi, count);
    postListPage("/i/books/booklistbooks.json", std::move(params),
                 listJob(List::BookList, pi, laterPage, listId));
}

void ZTTagRequestsManager::loadBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList,
                                             std::int32_t count) {
    bookListBooksPage(bookList, 0, count, false);
}

void ZTTagRequestsManager::loadMoreBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList,
                                                 std::int32_t pi, std::int32_t count) {
    bookListBooksPage(bookList, pi, count, true);
}

// The latest and the classic recommendations differ only in their path.
void ZTTagRequestsManager::userBooksPage(const std::string& path, List list,
                                         const std::shared_ptr<ZTUser>& user, std::int32_t pi,
                                         std::int32_t count, bool laterPage) {
    Dictionary params = deviceParams();
    setUser(params, user);
    setPage(params, pi, count);
    postListPage(path, std::move(params), listJob(list, pi, laterPage));
}

void ZTTagRequestsManager::loadLatestBookWithUser(const std::shared_ptr<ZTUser>& user,
                                                  std::int32_t count) {
    userBooksPage("/i/books/getlatestbook.json", List::Latest, user, 0, count, false);
}

void ZTTagRequestsManager::loadMoreLatestBookWithUser(const std::shared_ptr<ZTUser>& user,
                                                      std::int32_t pi, std::int32_t count) {
    // Same path as the first page; only pi and laterPage differ.
    userBooksPage("/i/books/getlatestbook.json", List::Latest, user, pi, count, true);
}

void ZTTagRequestsManager::loadClassicRecommendBookWithUser(const std::shared_ptr<ZTUser>& user,
                                                            std::int32_t count) {
    userBooksPage("/i/books/getrecommend.json", List::ClassicRecommend, user, 0, count, false);
}

void ZTTagRequestsManager::loadMoreClassicRecommendBookWithUser(const std::shared_ptr<ZTUser>& user,
                                                                std::int32_t pi,
                                                                std::int32_t count) {
    userBooksPage("/i/books/getrecommend.json", List::ClassicRecommend, user, pi, count, true);
}

// The overall ranking is asked for without a "cid"; its job still carries
// its id, so that its page is cached and announced like any other ranking's.
void ZTTagRequestsManager::rankingBooksPage(const std::shared_ptr<ZTUser>& user,
                                            const std::optional<std::string>& cid, std::int32_t pi,
                                            std::int32_t count, bool laterPage) {
    // A cid equal to kTotalRankTagId is treated like no cid; any other, say "12", is sent under
    // kListRankingIdKey and becomes the job's id.
    const std::string ranking = cid.value_or(std::string(ZTTagManager::kTotalRankTagId));
    Dictionary params = deviceParams();
    setUser(params, user);
    if (ranking != ZTTagManager::kTotalRankTagId) params.set(kListRankingIdKey, ranking);
    setPage(params, pi, count);
    postListPage("/i/books/topbooks.json", std::move(params),
                 listJob(List::Ranking, pi, laterPage, ranking));
}

void ZTTagRequestsManager::loadRankingBookWithUser(const std::shared_ptr<ZTUser>& user,
                                                   const std::optional<std::string>& cid,
                                                   std::int32_t count) {
    rankingBooksPage(user, cid, 0, count, false);
}

void ZTTagRequestsManager::loadMoreRankingBookWithUser(const std::shared_ptr<ZTUser>& user,
                                                       const std::optional<std::string>& cid,
                                                       std::int32_t pi, std::int32_t count) {
    rankingBooksPage(user, cid, pi, count, true);
}

void ZTTagRequestsManager::shelfBooksPage(const std::shared_ptr<ZTUser>& user,
                                          const std::optional<std::string>& type, std::int32_t pi,
                                          std::int32_t count, bool laterPage) {
    Dictionary params = deviceParams();
    setUser(params, user);
    // A missing type sends no "type", and the shelf page job carries no id.
    setIfPresent(params, "type", type);
    setPage(params, pi, count);
    postListPage("/i/books/shelf.json", std::move(params),
                 listJob(List::PersonalShelf, pi, laterPage));
}

void ZTTagRequestsManager::loadPersonalShelfBooksWithUser(const std::shared_ptr<ZTUser>& user,
                                                          const std::optional<std::string>& type,
                                                          std::int32_t count) {
    shelfBooksPage(user, type, 0, count, false);
}

void ZTTagRequestsManager::loadPersonalShelfBooksMoreWithUser(
    const std::shared_ptr<ZTUser>& user, const std::optional<std::string>& type, std::int32_t pi,
    std::int32_t count) {
    shelfBooksPage(user, type, pi, count, true);
}

void ZTTagRequestsManager::addBookToShelfWithUser(const std::shared_ptr<ZTUser>& user,
                                                  const std::shared_ptr<ZTAPIBook>& book,
                                                  Observer observer, Callback callback) {
    Dictionary params = deviceParams();
    setUser(params, user);
    // Without a book id, the request goes out with only the device and user fields.
    if (book) setIfPresent(params, "bookid", book->bookId());
    post("/i/books/addshelf.json", std::move(params), std::move(observer), std::move(callback));
}
