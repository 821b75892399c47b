#include "app/DataProvider/ZTCpuConsumingOperation.h"

#include <string_view>

#include "app/DataProvider/ZTBookListsManager.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTPersonalShelfManager.h"
#include "app/DataProvider/ZTTagManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace {

using foundation::Dictionary;
using foundation::Value;

// The books of the reply, or nothing when it is missing, not JSON or not a
// list. Elements that are not dictionaries are skipped.
std::optional<ZTAPIBookList> parseBooks(const Dictionary& params) {
    const Value& body = params.get("responseData");
    std::string_view text;
    if (const auto* data = body.data()) {
        text =
            std::string_view(reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size());
    } else if (const auto* string = body.string()) {
        text = *string;
    } else {
        return std::nullopt;
    }
    auto reply = foundation::json::parse(text, foundation::json::Mode::Lenient);
    if (!reply || !reply->isArray()) return std::nullopt;
    ZTAPIBookList books;
    for (const auto& item : *reply->array()) {
        if (auto book = ZTAPIBook::bookWithJSONDictionary(item)) books.push_back(std::move(book));
    }
    return books;
}

std::optional<std::string> textOf(const Value& value) {
    if (value.isString() || value.isNumber()) return value.textForm();
    return std::nullopt;
}

// A parameter as the request sent it.
std::optional<std::string> sentValue(const Dictionary& params, std::string_view key) {
    return textOf(params.get("params")[key]);
}

Dictionary userInfoWith(std::string_view key, const std::optional<std::string>& value) {
    Dictionary info;
    if (value) info.set(std::string(key), *value);
    return info;
}

ZTAPIBookList appended(ZTAPIBookList list, const ZTAPIBookList& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

}  // namespace

void ZTCpuConsumingOperation::main() {
    using Parse = void (ZTCpuConsumingOperation::*)(const Dictionary&);
    static constexpr Parse kParsers[] = {
        &ZTCpuConsumingOperation::_parseTagBooksCallback,
        &ZTCpuConsumingOperation::_parseTagBooksMoreCallback,
        &ZTCpuConsumingOperation::_parseBookListBooksCallback,
        &ZTCpuConsumingOperation::_parseBookListMoreBooksCallback,
        &ZTCpuConsumingOperation::_parseLatestBooksCallback,
        &ZTCpuConsumingOperation::_parseLatestBooksMoreCallback,
        &ZTCpuConsumingOperation::_parseClassicRecommendBooksCallback,
        &ZTCpuConsumingOperation::_parseClassicRecommendBooksMoreCallback,
        &ZTCpuConsumingOperation::_parseRankingBooksCallback,
        &ZTCpuConsumingOperation::_parseRankingBooksMoreCallback,
        &ZTCpuConsumingOperation::_parsePersonalShelfCallback,
        &ZTCpuConsumingOperation::_parsePersonalShelfMoreCallback,
    };
    if (operationType_ < 0 || operationType_ >= static_cast<std::int32_t>(std::size(kParsers))) {
        return;
    }
    (this->*kParsers[operationType_])(paramDict_);
}

void ZTCpuConsumingOperation::postNotificationInMainThreadFunc(const Dictionary& info) {
    const std::string* name = info.get("key").string();
    if (!name) return;
    const Dictionary* userInfo = info.get("userinfo").dictionary();
    auto self = std::static_pointer_cast<ZTCpuConsumingOperation>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().post(*name, self,
                                                         userInfo ? *userInfo : Dictionary());
}

void ZTCpuConsumingOperation::notificationStatusLoadMore() {
    auto self = std::static_pointer_cast<ZTCpuConsumingOperation>(shared_from_this());
    foundation::NotificationCenter::defaultCenter().post("kTagBooksLoadMoreNotification", self);
}

void ZTCpuConsumingOperation::postAndWait(const char* notification, Dictionary userInfo) {
    Dictionary info{{"key", notification}, {"userinfo", std::move(userInfo)}};
    foundation::RunLoop::performOnMain([this, &info] { postNotificationInMainThreadFunc(info); },
                                       /*waitUntilDone=*/true);
}

// Pages are taken as the server sends them: there is no check against a
// page seen before, which could drop a whole page of new books.
void ZTCpuConsumingOperation::parseTagPage(const Dictionary& params,
                                           const std::shared_ptr<ZTTag>& owner, bool firstPage,
                                           bool keepCacheWhenEmpty, const char* notification,
                                           Dictionary userInfo) {
    auto books = parseBooks(params);
    if (books && owner) {
        auto& manager = ZTBooksManager::sharedManager();
        if (firstPage) {
            if (!books->empty() || !keepCacheWhenEmpty) manager.saveTag(owner, *books);
        } else if (!books->empty()) {
            auto current = manager.getTagBooks(owner).value_or(ZTAPIBookList());
            manager.saveTag(owner, appended(std::move(current), *books));
        }
    }
    postAndWait(notification, std::move(userInfo));
}

// A category page belongs to a category, never to a ranking of the same id.
void ZTCpuConsumingOperation::parseCategoryPage(const Dictionary& params, bool firstPage,
                                                const char* notification) {
    auto tagid = sentValue(params, "tagid");
    std::shared_ptr<ZTTag> owner;
    if (tagid) {
        auto& tags = ZTTagManager::sharedManager();
        auto selected = tags.currentSelectedTag();
        bool isSelected = selected && selected->tagType() == ZTTag::kCategoryTagType &&
                          selected->tagid() == tagid;
        owner = isSelected ? selected : tags.categoryWithTagId(*tagid);
    }
    parseTagPage(params, owner, firstPage, /*keepCacheWhenEmpty=*/false, notification,
                 userInfoWith("tagid", tagid));
}

// A ranking page belongs to a rank tag only. The job's own "cid" names the
// overall ranking, which the request does not send.
void ZTCpuConsumingOperation::parseRankingPage(const Dictionary& params, bool firstPage,
                                               const char* notification) {
    auto cid = textOf(params.get("cid"));
    if (!cid) cid = sentValue(params, "cid");
    auto owner = cid ? ZTTagManager::sharedManager().rankTagWithTagId(*cid) : nullptr;
    parseTagPage(params, owner, firstPage, /*keepCacheWhenEmpty=*/true, notification,
                 userInfoWith("cid", cid));
}

void ZTCpuConsumingOperation::parseBookListPage(const Dictionary& params, bool firstPage,
                                                const char* notification) {
    auto listId = sentValue(params, "booklistid");
    auto books = parseBooks(params);
    auto& manager = ZTBookListsManager::sharedManager();
    std::shared_ptr<ZTAPIBook> owner;
    if (books && listId) {
        auto selected = manager.currentSelectedBookList();
        owner = selected && selected->bookId() == listId ? selected
                                                         : manager.bookListWithListId(*listId);
    }
    if (owner) {
        if (firstPage) {
            manager.saveBookList(owner, *books);
        } else if (!books->empty()) {
            auto current = manager.getBookListBooks(owner).value_or(ZTAPIBookList());
            manager.saveBookList(owner, appended(std::move(current), *books));
        }
    }
    postAndWait(notification, userInfoWith("booklistid", listId));
}

void ZTCpuConsumingOperation::parseShelfPage(const Dictionary& params, bool firstPage,
                                             const char* notification) {
    if (auto books = parseBooks(params)) {
        auto& shelf = ZTPersonalShelfManager::sharedManager();
        if (firstPage) {
            shelf.saveBookList(*books);
        } else if (!books->empty()) {
            shelf.appendBookList(*books);
        }
    }
    postAndWait(notification, {});
}

void ZTCpuConsumingOperation::_parseTagBooksCallback(const Dictionary& params) {
    parseCategoryPage(params, true, "kTagBooksLoadNotification");
}

void ZTCpuConsumingOperation::_parseTagBooksMoreCallback(const Dictionary& params) {
    parseCategoryPage(params, false, "kTagBooksLoadMoreNotification");
}

void ZTCpuConsumingOperation::_parseBookListBooksCallback(const Dictionary& params) {
    parseBookListPage(params, true, "kBookListBooksLoadNotification");
}

void ZTCpuConsumingOperation::_parseBookListMoreBooksCallback(const Dictionary& params) {
    parseBookListPage(params, false, "kBookListBooksLoadMoreNotification");
}

void ZTCpuConsumingOperation::_parseLatestBooksCallback(const Dictionary& params) {
    parseTagPage(params, ZTTagManager::sharedManager().latestTag(), true, false,
                 "kLatestBooksLoadNotification", {});
}

void ZTCpuConsumingOperation::_parseLatestBooksMoreCallback(const Dictionary& params) {
    parseTagPage(params, ZTTagManager::sharedManager().latestTag(), false, false,
                 "kLatestBooksLoadMoreNotification", {});
}

void ZTCpuConsumingOperation::_parseClassicRecommendBooksCallback(const Dictionary& params) {
    parseTagPage(params, ZTTagManager::sharedManager().classicTag(), true, false,
                 "kClassicRecommendLoadNotification", {});
}

void ZTCpuConsumingOperation::_parseClassicRecommendBooksMoreCallback(const Dictionary& params) {
    parseTagPage(params, ZTTagManager::sharedManager().classicTag(), false, false,
                 "kClassicRecommendLoadMoreNotification", {});
}

void ZTCpuConsumingOperation::_parseRankingBooksCallback(const Dictionary& params) {
    parseRankingPage(params, true, "kRankingBooksLoadNotification");
}

void ZTCpuConsumingOperation::_parseRankingBooksMoreCallback(const Dictionary& params) {
    parseRankingPage(params, false, "kRankingBooksLoadMoreNotification");
}

void ZTCpuConsumingOperation::_parsePersonalShelfCallback(const Dictionary& params) {
    parseShelfPage(params, true, "kPersonalShelfBooksLoadNotification");
}

void ZTCpuConsumingOperation::_parsePersonalShelfMoreCallback(const Dictionary& params) {
    parseShelfPage(params, false, "kPersonalShelfBooksLoadMoreNotification");
}
