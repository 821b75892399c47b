/*
 * Implements the tag cache manager. Each tag maps to a Documents file named from its identifier,
 * and storefiles reads and writes whole lists there. The last list read by getTagBooks is kept as
 * the current books under mutex_. Page loads are forwarded to ZTTagRequestsManager.
 */
#include "app/DataProvider/ZTBooksManager.h"

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTTagRequestsManager.h"

ZTBooksManager& ZTBooksManager::sharedManager() {
    static auto* instance = new ZTBooksManager();
    return *instance;
}

std::optional<std::string> ZTBooksManager::booksFilePath(const ZTTag& tag) {
    // A tag without tagid has no file, yet the name itself uses tagIdentifier, not tagid.
    if (!tag.tagid()) return std::nullopt;
    return storefiles::documentsFile("tag_", tag.tagIdentifier(), ".plist");
}

std::optional<ZTAPIBookList> ZTBooksManager::getTagBooks(const std::shared_ptr<ZTTag>& tag) {
    std::optional<ZTAPIBookList> books;
    if (tag) {
        if (auto path = booksFilePath(*tag)) books = storefiles::readBooks(*path);
    }
    // Stored even when absent, clearing the current books for a tag without a cache.
    setCurrentBooksArray(books);
    return books;
}

void ZTBooksManager::saveTag(const std::shared_ptr<ZTTag>& tag, const ZTAPIBookList& books) {
    if (!tag) return;
    if (auto path = booksFilePath(*tag)) storefiles::writeBooks(books, *path);
}

// Reads the whole file only to count it. A null tag, no path or no file gives 0, and unlike
// getTagBooks the current books stay untouched.
std::int32_t ZTBooksManager::getLocalBooksCountWithTag(const std::shared_ptr<ZTTag>& tag) {
    if (!tag) return 0;
    auto path = booksFilePath(*tag);
    auto books = path ? storefiles::readBooks(*path) : std::nullopt;
    return books ? static_cast<std::int32_t>(books->size()) : 0;
}

std::optional<ZTAPIBookList> ZTBooksManager::currentBooksArray() const {
    std::lock_guard lock(mutex_);
    return currentBooksArray_;
}

void ZTBooksManager::setCurrentBooksArray(std::optional<ZTAPIBookList> books) {
    std::lock_guard lock(mutex_);
    currentBooksArray_ = std::move(books);
}

void ZTBooksManager::loadTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t count) {
    ZTTagRequestsManager::sharedManager().loadTagBooks(tag, count);
}

void ZTBooksManager::loadMoreTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t pi,
                                      std::int32_t count) {
    ZTTagRequestsManager::sharedManager().loadMoreTagBooks(tag, pi, count);
}
