/*
 * Holds the personal shelf as a list of shared book records behind one mutex, and mirrors each
 * change to the shelf file through saveLocked. The constructor loads the file once. Each mutator
 * takes the lock, changes the list and writes it before releasing; readers get copies or a count.
 * setBooksArray is the one setter that changes memory without writing, so the file catches up only
 * on a later saveBookToDisk or another change.
 */
#include "app/DataProvider/ZTPersonalShelfManager.h"

#include <algorithm>

#include "app/DataProvider/StoreFiles.h"
#include "app/Supports/DocumentsFolder.h"

ZTPersonalShelfManager::ZTPersonalShelfManager() {
    auto stored = storefiles::readBooks(personalBookListFilePath());
    // When the file is missing or cannot be read, the shelf starts empty.
    if (stored) booksArray_ = std::move(*stored);
}

ZTPersonalShelfManager& ZTPersonalShelfManager::sharedManager() {
    static auto* instance = new ZTPersonalShelfManager();
    return *instance;
}

std::string ZTPersonalShelfManager::personalBookListFilePath() {
    return documentsFolderPath() + "/personalbooklist.plist";
}

// Writing under the lock keeps the file in the order of the changes: a
// change that lost the race for the lock can never overwrite a later one.
void ZTPersonalShelfManager::saveLocked() {
    storefiles::writeBooks(booksArray_, personalBookListFilePath());
}

void ZTPersonalShelfManager::saveBookToDisk() {
    std::lock_guard lock(mutex_);
    saveLocked();
}

void ZTPersonalShelfManager::saveBookList(const ZTAPIBookList& books) {
    std::lock_guard lock(mutex_);
    booksArray_ = books;
    saveLocked();
}

void ZTPersonalShelfManager::appendBookList(const ZTAPIBookList& books) {
    std::lock_guard lock(mutex_);
    booksArray_.insert(booksArray_.end(), books.begin(), books.end());
    saveLocked();
}

void ZTPersonalShelfManager::addNewBook(const std::shared_ptr<ZTAPIBook>& book) {
    if (!book) return;
    std::lock_guard lock(mutex_);
    booksArray_.push_back(book);
    saveLocked();
}

bool ZTPersonalShelfManager::isBookInPersonalBookList(const ZTAPIBook& book) const {
    // A book without an id never matches; otherwise any entry with the same id counts, even a
    // different record.
    if (!book.bookId()) return false;
    std::lock_guard lock(mutex_);
    return std::any_of(booksArray_.begin(), booksArray_.end(),
                       [&book](const auto& entry) { return entry->bookId() == book.bookId(); });
}

ZTAPIBookList ZTPersonalShelfManager::booksArray() const {
    std::lock_guard lock(mutex_);
    return booksArray_;
}

void ZTPersonalShelfManager::setBooksArray(ZTAPIBookList books) {
    std::lock_guard lock(mutex_);
    booksArray_ = std::move(books);
}

void ZTPersonalShelfManager::setBookList(const std::optional<ZTAPIBookList>& books) {
    std::lock_guard lock(mutex_);
    booksArray_ = books.value_or(ZTAPIBookList());
    saveLocked();
}

void ZTPersonalShelfManager::removeBook(const std::shared_ptr<ZTAPIBook>& book) {
    if (!book) return;
    std::lock_guard lock(mutex_);
    // Compares the pointers, not the ids, so a separate record of the same book stays on the
    // shelf.
    std::erase(booksArray_, book);
    saveLocked();
}

void ZTPersonalShelfManager::removeBookAtIndex(std::int32_t index) {
    std::lock_guard lock(mutex_);
    // On a shelf of three, indexes 0 to 2 remove a book; -1 or 3 leave both the shelf and the file
    // untouched.
    if (index < 0 || static_cast<std::size_t>(index) >= booksArray_.size()) return;
    booksArray_.erase(booksArray_.begin() + index);
    saveLocked();
}

std::int32_t ZTPersonalShelfManager::getBookCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(booksArray_.size());
}
