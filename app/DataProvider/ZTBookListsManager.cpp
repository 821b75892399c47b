/*
 * Implements the book-list manager as a shared singleton. It keeps the focus list in memory,
 * guards the index under bookListMutex_ and guards the selected list and current books under
 * mutex_. Each list's cache is a Documents file read and written through storefiles, and network
 * loads are handed unchanged to ZTTagRequestsManager. Reading a cache also replaces the current
 * books, so getBookListBooks changes what currentBooksArray returns.
 */
#include "app/DataProvider/ZTBookListsManager.h"

#include "app/DataProvider/StoreFiles.h"
#include "app/DataProvider/ZTTagRequestsManager.h"

namespace {

// Filling the existing list in place means every holder of the shared_ptr returned by focusArray
// sees the new books. Only a null list is created fresh.
void refill(std::shared_ptr<ZTAPIBookList>& list, const ZTAPIBookList& books) {
    if (!list) {
        list = std::make_shared<ZTAPIBookList>(books);
    } else {
        *list = books;
    }
}

}  // namespace

ZTBookListsManager& ZTBookListsManager::sharedManager() {
    // Allocated once and never deleted, so the manager stays usable during static destruction. The
    // function-local static makes first use thread-safe.
    static auto* instance = new ZTBookListsManager();
    return *instance;
}

std::optional<std::string> ZTBookListsManager::booksFilePathFromList(const ZTAPIBook& bookList) {
    return storefiles::documentsFile("booklist_", bookList.bookId(), ".plist");
}

void ZTBookListsManager::setFocusArray(const ZTAPIBookList& books) {
    // Takes no lock; the focus list is touched only from the main thread.
    refill(focusArray_, books);
}

void ZTBookListsManager::setBookListArray(const ZTAPIBookList& books) {
    std::lock_guard lock(bookListMutex_);
    refill(bookListArray_, books);
}

ZTAPIBookList ZTBookListsManager::bookListArray() const {
    std::lock_guard lock(bookListMutex_);
    // Before the first setBookListArray this returns an empty list rather than failing.
    return bookListArray_ ? *bookListArray_ : ZTAPIBookList();
}

// Linear search under the index lock. Lists without an id are skipped, and with duplicate ids the
// first one wins.
std::shared_ptr<ZTAPIBook> ZTBookListsManager::bookListWithListId(std::string_view listId) const {
    std::lock_guard lock(bookListMutex_);
    if (!bookListArray_) return nullptr;
    for (const auto& list : *bookListArray_) {
        if (list->bookId() && *list->bookId() == listId) return list;
    }
    return nullptr;
}

std::shared_ptr<ZTAPIBook> ZTBookListsManager::currentSelectedBookList() const {
    std::lock_guard lock(mutex_);
    return currentSelectedBookList_;
}

void ZTBookListsManager::setCurrentSelectedBookList(std::shared_ptr<ZTAPIBook> bookList) {
    std::lock_guard lock(mutex_);
    currentSelectedBookList_ = std::move(bookList);
}

// Clearing first means readers see no books, not the previous list's books, while the reload runs.
void ZTBookListsManager::refreshCurrentBooksArray() {
    setCurrentBooksArray(std::nullopt);
    if (auto selected = currentSelectedBookList()) {
        // getBookListBooks already stores its result. Storing again turns a missing cache into an
        // empty list, so with a selection the current books are never absent afterwards.
        setCurrentBooksArray(getBookListBooks(selected).value_or(ZTAPIBookList()));
    }
}

std::optional<ZTAPIBookList> ZTBookListsManager::getBookListBooks(
    const std::shared_ptr<ZTAPIBook>& bookList) {
    std::optional<ZTAPIBookList> books;
    if (bookList) {
        // The file is read outside mutex_, and only the final store takes the lock.
        if (auto path = booksFilePathFromList(*bookList)) books = storefiles::readBooks(*path);
    }
    // Stored even when absent, so a list without a cache clears the current books.
    setCurrentBooksArray(books);
    return books;
}

void ZTBookListsManager::saveBookList(const std::shared_ptr<ZTAPIBook>& bookList,
                                      const ZTAPIBookList& books) {
    if (!bookList) return;
    // A list whose id yields no path writes nothing.
    if (auto path = booksFilePathFromList(*bookList)) storefiles::writeBooks(books, *path);
}

std::optional<ZTAPIBookList> ZTBookListsManager::currentBooksArray() const {
    std::lock_guard lock(mutex_);
    return currentBooksArray_;
}

void ZTBookListsManager::setCurrentBooksArray(std::optional<ZTAPIBookList> books) {
    std::lock_guard lock(mutex_);
    currentBooksArray_ = std::move(books);
}

void ZTBookListsManager::loadBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList,
                                           std::int32_t count) {
    // Forwarded unchanged to ZTTagRequestsManager's shared instance.
    ZTTagRequestsManager::sharedManager().loadBookListBooks(bookList, count);
}

void ZTBookListsManager::loadMoreBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList,
                                               std::int32_t pi, std::int32_t count) {
    ZTTagRequestsManager::sharedManager().loadMoreBookListBooks(bookList, pi, count);
}
