#pragma once
// The local shelf: the ordered list of books the bookshelf shows, stored as
// one keyed archive "localbooklist.plist" in Documents. Saving the list is
// also how reading positions, bookmarks and page counts persist, so the list
// is written after every change to it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Books/ZTBook.h"

class ZTBookshelfManager {
  public:
    using BookList = std::vector<std::shared_ptr<ZTBook>>;

    // Reads the file of the current sandbox. A file that exists but cannot
    // be read as a list of books is renamed aside, so that saving never
    // overwrites what might still be recovered.
    ZTBookshelfManager();
    ZTBookshelfManager(const ZTBookshelfManager&) = delete;
    ZTBookshelfManager& operator=(const ZTBookshelfManager&) = delete;

    // Created on first use, never freed.
    static ZTBookshelfManager& sharedManager();
    static std::string localBookListFilePath();

    const BookList& localBookList() const { return localBookList_; }
    void setBookList(const std::optional<BookList>& books);
    void addNewBook(const std::shared_ptr<ZTBook>& book);
    void insertNewBook(const std::shared_ptr<ZTBook>& book);
    void addNewBookFromArray(const BookList& books);
    void removeBook(const std::shared_ptr<ZTBook>& book);
    void removeBookAtIndex(std::int32_t index);
    std::int32_t getBookCount() const { return static_cast<std::int32_t>(localBookList_.size()); }
    // The first book with that store id, or -1.
    std::int32_t getBookIndexById(const std::string& bookId) const;
    // Store records (a `ZTBookItem` or a `ZTAPIBook`): some book has its id.
    template <class StoreBook>
    bool isBookInLocalBookList(const StoreBook& item) const {
        return hasBookId(item.bookId());
    }
    template <class StoreBook>
    bool isAPIBookInLocalBookList(const StoreBook& item) const {
        return hasBookId(item.bookId());
    }
    // False when the file could not be written.
    bool saveBookToDisk() const;

  private:
    bool hasBookId(const std::optional<std::string>& bookId) const;
    void loadBookList();

    BookList localBookList_;
};
