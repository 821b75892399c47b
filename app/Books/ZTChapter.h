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
#include "platform/text/AttributedString.h"

class ZTBook;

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

    // The chapter's styled text at the reader's font size level of this
    // moment, or nothing when its file is missing or empty. Portrait and
    // landscape get the same text. Safe on any thread.
    text::AttributedStringPtr getAttributedString(const ZTBook& book, bool isPortrait) const;
    // The text scale of a font size level: 1.0, 0.8, 0.6, 1.3, 1.6 for
    // levels 0 to 4, 1.0 for anything else.
    static float textScaleForFontSize(std::int32_t level);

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
