/*
 * Gathers the store's tags from three sources: the two recommendation tags built in the
 * constructor, the rank tags read from the bundle's rankTags.plist, and the category list loaded
 * from the Documents file and later replaced by a server download. Lookups search these in a fixed
 * order and take tagsMutex_ only around the category list. The selected tag and its book page sit
 * behind selectionMutex_. The manager lives in a shared_ptr that is never freed, so weak_from_this
 * can hand it to the request layer as an observer.
 */
#include "app/DataProvider/ZTTagManager.h"

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTBooksManager.h"
#include "app/DataProvider/ZTTagRequestsManager.h"
#include "app/Supports/DocumentsFolder.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"

namespace {

using foundation::ArchiveObject;

std::shared_ptr<ZTTag> makeTag(std::string tagid, std::string tagname, std::int32_t type) {
    auto tag = std::make_shared<ZTTag>();
    tag->setTagid(std::move(tagid));
    tag->setTagname(std::move(tagname));
    tag->setTagType(type);
    return tag;
}

bool hasTagid(const ZTTag& tag, std::string_view tagid) {
    return tag.tagid() && *tag.tagid() == tagid;
}

}  // namespace

ZTTagManager::ZTTagManager()
    : latestTag_(makeTag("latestTag", "最新推荐", ZTTag::kLatestTagType)),
      classicTag_(makeTag("classicTag", "经典推荐", ZTTag::kClassicTagType)) {
    // Both run before the manager is shared, so they fill the lists without taking the lock.
    makeRankTags();
    loadStoredTags();
}

ZTTagManager& ZTTagManager::sharedManager() {
    // Owning the instance through a shared_ptr is what makes weak_from_this non-empty in
    // updateTagsList, and leaking that pointer keeps the manager alive to the end of the process.
    static auto* instance = new std::shared_ptr<ZTTagManager>(std::make_shared<ZTTagManager>());
    return **instance;
}

std::string ZTTagManager::sourcesFilePath() {
    return documentsFolderPath() + "/tagsList.plist";
}

void ZTTagManager::makeRankTags() {
    TagList tags;
    auto list = foundation::propertylist::readFile(foundation::Sandbox::bundleResources() +
                                                   "/rankTags.plist");
    if (list && list->array()) {
        for (const auto& item : *list->array()) {
            if (auto tag = ZTTag::tagWithJSONDictionary(item)) {
                // updateWithJSONDictionary always sets the category type, so the rank type has to
                // be set after parsing.
                tag->setTagType(ZTTag::kRankTagType);
                tags.push_back(std::move(tag));
            }
        }
    }
    rankTags_ = std::move(tags);
}

void ZTTagManager::loadStoredTags() {
    auto stored = readFromPlistFile(sourcesFilePath()).arrayOf<ZTTag>();
    // An empty or unreadable file leaves the list as it was, which is empty at construction.
    if (stored && !stored->empty()) tags_ = std::move(*stored);
}

void ZTTagManager::updateTagsList() {
    auto self = weak_from_this();
    // A manager not owned by a shared_ptr has an empty weak pointer and never sends the request.
    if (self.expired()) return;  // only a shared manager can be called back
    ZTTagRequestsManager::sharedManager().downloadTagsListWithObserver(
        self, [](const std::shared_ptr<void>& observer, const ZTAPIResponse& response,
                 const foundation::Dictionary&) {
            // A status outside 2xx is no tag list, whatever its body says.
            static_cast<ZTTagManager*>(observer.get())
                ->tagsListDownloaded(response.succeeded ? response.body : std::nullopt);
        });
}

void ZTTagManager::tagsListDownloaded(const std::optional<foundation::Bytes>& body) {
    if (!body) return;
    // Parsing runs outside the lock; only the file write and the swap are under it, so the file
    // and the list change in the same order across downloads.
    std::string_view text(reinterpret_cast<const char*>(body->data()), body->size());
    auto reply = foundation::json::parse(text, foundation::json::Mode::Lenient);
    const foundation::Array* list = reply ? (*reply)["list"].array() : nullptr;
    if (!list || list->empty()) return;
    TagList tags;
    for (const auto& item : *list) {
        // Entries that are not dictionaries are dropped.
        if (auto tag = ZTTag::tagWithJSONDictionary(item)) tags.push_back(std::move(tag));
    }
    std::lock_guard lock(tagsMutex_);
    writeToPlistFile(ArchiveObject::array(tags, /*isMutable=*/true), sourcesFilePath());
    tags_ = std::move(tags);
}

// The caller must hold tagsMutex_. Each category is checked, then its sub-categories, before the
// next category, and the first id match wins.
std::shared_ptr<ZTTag> ZTTagManager::findCategoryLocked(std::string_view tagid) const {
    for (const auto& tag : tags_) {
        if (hasTagid(*tag, tagid)) return tag;
        if (!tag->subtag()) continue;
        for (const auto& sub : *tag->subtag()) {
            if (hasTagid(*sub, tagid)) return sub;
        }
    }
    return nullptr;
}

std::shared_ptr<ZTTag> ZTTagManager::categoryWithTagId(std::string_view tagid) const {
    std::lock_guard lock(tagsMutex_);
    return findCategoryLocked(tagid);
}

std::shared_ptr<ZTTag> ZTTagManager::rankTagWithTagId(std::string_view tagid) const {
    for (const auto& tag : rankTags_) {
        if (hasTagid(*tag, tagid)) return tag;
    }
    return nullptr;
}

std::shared_ptr<ZTTag> ZTTagManager::tagWithTagId(std::string_view tagid) const {
    if (auto tag = categoryWithTagId(tagid)) return tag;
    return rankTagWithTagId(tagid);
}

std::shared_ptr<ZTTag> ZTTagManager::tagWithTagIdentifier(std::string_view identifier) const {
    // Matching on the identifier tells apart tags that share a tagid across groups: tagid "7" is
    // "7_0" as a category but "7_3" as a rank tag.
    auto matches = [identifier](const std::shared_ptr<ZTTag>& tag) {
        auto own = tag->tagIdentifier();
        return own && *own == identifier;
    };
    if (matches(latestTag_)) return latestTag_;
    if (matches(classicTag_)) return classicTag_;
    {
        std::lock_guard lock(tagsMutex_);
        for (const auto& tag : tags_) {
            if (matches(tag)) return tag;
            if (!tag->subtag()) continue;
            for (const auto& sub : *tag->subtag()) {
                if (matches(sub)) return sub;
            }
        }
    }
    for (const auto& tag : rankTags_) {
        if (matches(tag)) return tag;
    }
    return nullptr;
}

bool ZTTagManager::isInMyTags(const ZTTag& tag) const {
    // A tag without a tagid is never found.
    return tag.tagid() && categoryWithTagId(*tag.tagid()) != nullptr;
}

bool ZTTagManager::isInRankTags(const ZTTag& tag) const {
    return tag.tagid() && rankTagWithTagId(*tag.tagid()) != nullptr;
}

bool ZTTagManager::writeToPlistFile(const ArchiveObject& object, const std::string& filename) {
    return storefiles::writeArchive(object, filename);
}

ArchiveObject ZTTagManager::readFromPlistFile(const std::string& filename) {
    return storefiles::readArchive(filename);
}

ZTTagManager::TagList ZTTagManager::tags() const {
    std::lock_guard lock(tagsMutex_);
    return tags_;
}

void ZTTagManager::setTags(TagList tags) {
    std::lock_guard lock(tagsMutex_);
    tags_ = std::move(tags);
}

std::shared_ptr<ZTTag> ZTTagManager::currentSelectedTag() const {
    std::lock_guard lock(selectionMutex_);
    return currentSelectedTag_;
}

void ZTTagManager::setCurrentSelectedTag(std::shared_ptr<ZTTag> tag) {
    std::lock_guard lock(selectionMutex_);
    currentSelectedTag_ = std::move(tag);
}

void ZTTagManager::refreshCurrentBooksArray() {
    // The selection is read under its lock, which is released before the cache read, so
    // getTagBooks runs without selectionMutex_ held. No selected tag, or no cached page, gives an
    // empty page.
    auto tag = currentSelectedTag();
    ZTAPIBookList books;
    if (tag) books = ZTBooksManager::sharedManager().getTagBooks(tag).value_or(ZTAPIBookList());
    setCurrentTagBooksArray(std::move(books));
}

ZTAPIBookList ZTTagManager::currentTagBooksArray() const {
    std::lock_guard lock(selectionMutex_);
    return currentTagBooksArray_;
}

void ZTTagManager::setCurrentTagBooksArray(ZTAPIBookList books) {
    std::lock_guard lock(selectionMutex_);
    currentTagBooksArray_ = std::move(books);
}
