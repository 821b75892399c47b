#pragma once
// One spine item of a book: its XHTML file and its contents label. The page
// counts are written by the whole-book counting thread while the reader
// reads them, hence atomic.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/KeyedArchive.h"

class ZTChapter : public foundation::Coding {
  public:
    ZTChapter() = default;
    ZTChapter(std::string spinePath, std::optional<std::string> title, std::int32_t chapterIndex);
    // The page counts are not archived: they start at 0.
    explicit ZTChapter(foundation::KeyedUnarchiver& coder);
    ZTChapter(const ZTChapter&) = delete;
    ZTChapter& operator=(const ZTChapter&) = delete;

    std::string className() const override { return "ZTChapter"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    // Relative to the book's `bookFolderPath`, as the manifest wrote it.
    const std::string& spinePath() const { return spinePath_; }
    void setSpinePath(std::string path) { spinePath_ = std::move(path); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }

    std::int32_t chapterIndex() const { return chapterIndex_; }
    void setChapterIndex(std::int32_t index) { chapterIndex_ = index; }

    std::int32_t pageCount() const { return pageCount_.load(std::memory_order_relaxed); }
    void setPageCount(std::int32_t count) { pageCount_.store(count, std::memory_order_relaxed); }
    std::int32_t pageCountLandscape() const {
        return pageCountLandscape_.load(std::memory_order_relaxed);
    }
    void setPageCountLandscape(std::int32_t count) {
        pageCountLandscape_.store(count, std::memory_order_relaxed);
    }

  private:
    std::string spinePath_;
    std::optional<std::string> title_;
    std::int32_t chapterIndex_ = 0;
    std::atomic<std::int32_t> pageCount_{0};
    std::atomic<std::int32_t> pageCountLandscape_{0};
};
