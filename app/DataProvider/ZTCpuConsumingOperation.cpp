/*
 * Runs one list job on the parse queue. main picks the parser from the job's list. Each parser
 * turns the body into books, finds the list that owns them, and writes that list's cache: a first
 * page replaces it, and a non-empty later page is appended to what the cache held. postAndWait
 * then posts the list's notification on the main thread and blocks until observers return, so the
 * operation ends only after the screens have reacted. The notification name comes from a table
 * indexed by the list kind.
 */
#include "app/DataProvider/ZTCpuConsumingOperation.h"

#include <string_view>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTListNotifications.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace {

using foundation::Dictionary;
using List = ZTListJob::List;

// The books of the reply, or nothing when it is missing, not JSON or not a
// list. Elements that are not dictionaries are skipped.
std::optional<ZTAPIBookList> parseBooks(const std::optional<foundation::Bytes>& body) {
    if (!body) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(body->data()), body->size());
    auto reply = foundation::json::parse(text, foundation::json::Mode::Lenient);
    if (!reply || !reply->isArray()) return std::nullopt;
    ZTAPIBookList books;
    for (const auto& item : *reply->array()) {
        // Elements the factory rejects are dropped, so a reply of 12 items with 2 bad ones gives
        // 10 books.
        if (auto book = ZTAPIBook::bookWithJSONDictionary(item)) books.push_back(std::move(book));
    }
    return books;
}

// With no value the key is left out, so observers must cope with a missing id.
Dictionary userInfoWith(const char* key, const std::optional<std::string>& value) {
    Dictionary info;
    if (value) info.set(key, *value);
    return info;
}

// Taking the list by value lets callers move their current books in and extend them without a
// copy.
ZTAPIBookList appended(ZTAPIBookList list, const ZTAPIBookList& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

}  // namespace

void ZTCpuConsumingOperation::main() {
    auto& tags = ZTTagManager::sharedManager();
    switch (job_.list) {
        case List::Category:
            return parseCategoryPage();
        case List::BookList:
            return parseBookListPage();
        case List::Latest:
            // Fixed tags from ZTTagManager. With keepCacheWhenEmpty false, an empty first page
            // empties their cache.
            return parseTagPage(tags.latestTag(), /*keepCacheWhenEmpty=*/false, {});
        case List::ClassicRecommend:
            return parseTagPage(tags.classicTag(), /*keepCacheWhenEmpty=*/false, {});
        case List::Ranking:
            return parseRankingPage();
        case List::PersonalShelf:
            return parseShelfPage();
    }
}

const char* ZTCpuConsumingOperation::notification() const {
    struct Names {
        const char* first;
        const char* later;
    };
    // Rows must follow the enum's order. For example, List::Ranking has the value 4 and picks row
    // 4, the ranking pair; reordering either side posts the wrong names.
    static constexpr Names kNames[] = {
        {kTagBooksLoadNotification, kTagBooksLoadMoreNotification},
        {kBookListBooksLoadNotification, kBookListBooksLoadMoreNotification},
        {kLatestBooksLoadNotification, kLatestBooksLoadMoreNotification},
        {kClassicRecommendLoadNotification, kClassicRecommendLoadMoreNotification},
        {kRankingBooksLoadNotification, kRankingBooksLoadMoreNotification},
        {kPersonalShelfBooksLoadNotification, kPersonalShelfBooksLoadMoreNotification},
    };
    const auto& names = kNames[static_cast<int>(job_.list)];
    return job_.laterPage ? names.later : names.first;
}

void ZTCpuConsumingOperation::postNotificationInMainThreadFunc(const char* name,
                                                               const Dictionary& userInfo) {
    // shared_from_this requires the operation to be owned by a std::shared_ptr when this runs.
    auto self = std::static_pointer_cast<ZTCpuConsumingOperation>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().post(name, self, userInfo);
}

void ZTCpuConsumingOperation::notificationStatusLoadMore() {
    auto self = std::static_pointer_cast<ZTCpuConsumingOperation>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().post(kTagBooksLoadMoreNotification, self);
}

void ZTCpuConsumingOperation::postAndWait(Dictionary userInfo) {
    const char* name = notification();
    // Capturing userInfo by reference holds only because waitUntilDone keeps this frame alive
    // until the block has run.
    foundation::RunLoop::performOnMain(
        [this, name, &userInfo] { postNotificationInMainThreadFunc(name, userInfo); },
        /*waitUntilDone=*/true);
}

// Pages are taken as the server sends them: there is no check against a
// page seen before, which could drop a whole page of new books.
void ZTCpuConsumingOperation::parseTagPage(const std::shared_ptr<ZTTag>& owner,
                                           bool keepCacheWhenEmpty, Dictionary userInfo) {
    auto books = parseBooks(job_.body);
    // Without an owner or readable books nothing is written, but the notification is still posted
    // below.
    if (books && owner) {
        auto& manager = ZTBooksManager::sharedManager();
        if (!job_.laterPage) {
            // Worked case: an empty first page with keepCacheWhenEmpty true keeps the cached
            // books; with false it replaces them with an empty list.
            if (!books->empty() || !keepCacheWhenEmpty) manager.saveTag(owner, *books);
        } else if (!books->empty()) {
            // getTagBooks also sets ZTBooksManager's current books to the old cache. A cache of 20
            // plus a page of 10 saves 30.
            auto current = manager.getTagBooks(owner).value_or(ZTAPIBookList());
            manager.saveTag(owner, appended(std::move(current), *books));
        }
    }
    postAndWait(std::move(userInfo));
}

// A category page belongs to a category, never to a ranking of the same id.
void ZTCpuConsumingOperation::parseCategoryPage() {
    const auto& tagid = job_.id;
    std::shared_ptr<ZTTag> owner;
    if (tagid) {
        auto& tags = ZTTagManager::sharedManager();
        auto selected = tags.currentSelectedTag();
        // The selected tag is used only when it is a category with the same id. Otherwise the
        // category is looked up, and a ranking sharing the id is never chosen.
        bool isSelected = selected && selected->tagType() == ZTTag::kCategoryTagType &&
                          selected->tagid() == tagid;
        owner = isSelected ? selected : tags.categoryWithTagId(*tagid);
    }
    parseTagPage(owner, /*keepCacheWhenEmpty=*/false, userInfoWith(kListTagIdKey, tagid));
}

// A ranking page belongs to a rank tag only. An empty first page keeps the
// ranking's books.
void ZTCpuConsumingOperation::parseRankingPage() {
    const auto& cid = job_.id;
    // Without an id there is no owner, so nothing is cached.
    auto owner = cid ? ZTTagManager::sharedManager().rankTagWithTagId(*cid) : nullptr;
    parseTagPage(owner, /*keepCacheWhenEmpty=*/true, userInfoWith(kListRankingIdKey, cid));
}

void ZTCpuConsumingOperation::parseBookListPage() {
    const auto& listId = job_.id;
    auto books = parseBooks(job_.body);
    auto& manager = ZTBookListsManager::sharedManager();
    std::shared_ptr<ZTAPIBook> owner;
    // The owner is looked up only when parsing succeeded, and the dereferences of books below rely
    // on owner implying books.
    if (books && listId) {
        auto selected = manager.currentSelectedBookList();
        // The selected list wins when its id matches; otherwise the index is searched.
        owner = selected && selected->bookId() == listId ? selected
                                                         : manager.bookListWithListId(*listId);
    }
    if (owner) {
        if (!job_.laterPage) {
            manager.saveBookList(owner, *books);
        } else if (!books->empty()) {
            // getBookListBooks also replaces the manager's current books with the old cache before
            // the appended list is saved.
            auto current = manager.getBookListBooks(owner).value_or(ZTAPIBookList());
            manager.saveBookList(owner, appended(std::move(current), *books));
        }
    }
    postAndWait(userInfoWith(kListBookListIdKey, listId));
}

void ZTCpuConsumingOperation::parseShelfPage() {
    // The shelf needs no owner. An unreadable body writes nothing, but the notification still goes
    // out.
    if (auto books = parseBooks(job_.body)) {
        auto& shelf = ZTPersonalShelfManager::sharedManager();
        if (!job_.laterPage) {
            shelf.saveBookList(*books);
        } else if (!books->empty()) {
            shelf.appendBookList(*books);
        }
    }
    postAndWait({});
}
