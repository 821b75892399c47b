#pragma once
// The store home's focus list (memory only), the index of book lists, the
// book list the user opened, and the cached books of each book list, one
// file per list.
//
// Threads: the focus list belongs to the main thread. The parse queue looks
// book lists up and reads the selected one while the main thread changes
// them, so those are guarded; the cache files are replaced whole.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "app/DataProvider/ZTAPIBook.h"

class ZTBookListsManager {
  public:
    ZTBookListsManager() = default;
    ZTBookListsManager(const ZTBookListsManager&) = delete;
    ZTBookListsManager& operator=(const ZTBookListsManager&) = delete;

    // Created on first use, never freed.
    static ZTBookListsManager& sharedManager();

    // "booklist_<bookId>.plist" in Documents; nothing for a list whose id
    // names no file.
    static std::optional<std::string> booksFilePathFromList(const ZTAPIBook& bookList);

    // The first call makes the list; later calls refill that same list, so a
    // list once handed out stays the current one. Main thread.
    void setFocusArray(const ZTAPIBookList& books);
    std::shared_ptr<ZTAPIBookList> focusArray() const { return focusArray_; }

    void setBookListArray(const ZTAPIBookList& books);
    // A copy of the index as it is now.
    ZTAPIBookList bookListArray() const;
    std::shared_ptr<ZTAPIBook> bookListWithListId(std::string_view listId) const;

    std::shared_ptr<ZTAPIBook> currentSelectedBookList() const;
    void setCurrentSelectedBookList(std::shared_ptr<ZTAPIBook> bookList);
    // Reloads the selected list's books from its cache (empty without one).
    void refreshCurrentBooksArray();

    // The list's cached books (nothing without a cache), also kept as the
    // current list.
    std::optional<ZTAPIBookList> getBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList);
    // Replaces the list's cache; nothing without a list.
    void saveBookList(const std::shared_ptr<ZTAPIBook>& bookList, const ZTAPIBookList& books);

    // Ask for the first page, or for the page `pi`, of the list's books.
    void loadBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList, std::int32_t count);
    void loadMoreBookListBooks(const std::shared_ptr<ZTAPIBook>& bookList, std::int32_t pi,
                               std::int32_t count);

    std::optional<ZTAPIBookList> currentBooksArray() const;
    void setCurrentBooksArray(std::optional<ZTAPIBookList> books);
    bool isLoadMore() const { return loadMoreFlag_.load(); }
    void setLoadMoreFlag(bool flag) { loadMoreFlag_.store(flag); }

  private:
    std::shared_ptr<ZTAPIBookList> focusArray_;

    mutable std::mutex bookListMutex_;
    std::shared_ptr<ZTAPIBookList> bookListArray_;  // guarded by bookListMutex_

    mutable std::mutex mutex_;
    std::shared_ptr<ZTAPIBook> currentSelectedBookList_;  // guarded by mutex_
    std::optional<ZTAPIBookList> currentBooksArray_;      // guarded by mutex_

    std::atomic<bool> loadMoreFlag_{false};
};
