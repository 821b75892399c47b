#pragma once
// The user's cloud shelf: kept in memory and in "personalbooklist.plist".
//
// Threads: the parse queue replaces the shelf while the main thread extends
// and reads it, so every change (with its write to the file) is made whole
// under one lock, and readers get a copy of the list as it was.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"

class ZTPersonalShelfManager {
  public:
    // Reads the shelf file of the current sandbox.
    ZTPersonalShelfManager();
    ZTPersonalShelfManager(const ZTPersonalShelfManager&) = delete;
    ZTPersonalShelfManager& operator=(const ZTPersonalShelfManager&) = delete;

    // Created on first use, never freed.
    static ZTPersonalShelfManager& sharedManager();

    static std::string personalBookListFilePath();

    void saveBookToDisk();
    // The shelf becomes a copy of the list, then is saved.
    void saveBookList(const ZTAPIBookList& books);
    // A later page of the shelf: read, extended and written under one lock,
    // so a book added on the main thread meanwhile is not lost.
    void appendBookList(const ZTAPIBookList& books);
    void addNewBook(const std::shared_ptr<ZTAPIBook>& book);
    bool isBookInPersonalBookList(const ZTAPIBook& book) const;

    ZTAPIBookList booksArray() const;
    void setBooksArray(ZTAPIBookList books);

    // Empties the shelf, adds the books when given, saves.
    void setBookList(const std::optional<ZTAPIBookList>& books);
    // Removes every entry that is this very record, saves.
    void removeBook(const std::shared_ptr<ZTAPIBook>& book);
    // Nothing for an index outside the shelf.
    void removeBookAtIndex(std::int32_t index);
    std::int32_t getBookCount() const;

  private:
    void saveLocked();

    mutable std::mutex mutex_;
    ZTAPIBookList booksArray_;  // guarded by mutex_
};
