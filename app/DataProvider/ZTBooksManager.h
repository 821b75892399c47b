#pragma once
// The book pages of tags (categories, ranking categories, the latest and the
// classic recommendations), one cache file per tag identifier. The parse
// queue writes them; the screens read them on the main thread and on worker
// threads. Each file is replaced whole, so a reader sees an old or a new
// list, never a part.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/DataProvider/ZTAPIBook.h"
#include "app/DataProvider/ZTTag.h"

class ZTBooksManager {
  public:
    ZTBooksManager() = default;
    ZTBooksManager(const ZTBooksManager&) = delete;
    ZTBooksManager& operator=(const ZTBooksManager&) = delete;

    // Created on first use, never freed.
    static ZTBooksManager& sharedManager();

    // "tag_<identifier>.plist" in Documents; nothing for a tag whose id names
    // no file.
    static std::optional<std::string> booksFilePath(const ZTTag& tag);

    // The tag's cached list (nothing without one), also kept as the current list.
    std::optional<ZTAPIBookList> getTagBooks(const std::shared_ptr<ZTTag>& tag);
    // Replaces the tag's cache; nothing without a tag.
    void saveTag(const std::shared_ptr<ZTTag>& tag, const ZTAPIBookList& books);
    std::int32_t getLocalBooksCountWithTag(const std::shared_ptr<ZTTag>& tag);

    // Ask for the first page, or for the page `pi`, of the tag's books.
    void loadTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t count);
    void loadMoreTagBooks(const std::shared_ptr<ZTTag>& tag, std::int32_t pi, std::int32_t count);

    std::optional<ZTAPIBookList> currentBooksArray() const;
    void setCurrentBooksArray(std::optional<ZTAPIBookList> books);
    bool isLoadMore() const { return loadMoreFlag_.load(); }
    void setLoadMoreFlag(bool flag) { loadMoreFlag_.store(flag); }

  private:
    mutable std::mutex mutex_;
    std::optional<ZTAPIBookList> currentBooksArray_;  // guarded by mutex_
    std::atomic<bool> loadMoreFlag_{false};
};
