/*
 * Holds a bookmark's excerpt text and four position numbers (chapter, page, location, length),
 * each readable and settable on its own. It takes part in keyed archiving through
 * foundation::Coding, so bookmarks can be written into and read back from the shelf's archive.
 */
#pragma once
// One bookmark: an excerpt and the place it was set.

#include <cstdint>
#include <string>

#include "app/Books/ZTBookPoint.h"
#include "platform/foundation/KeyedArchive.h"

class ZTBookMark : public foundation::Coding {
  public:
    ZTBookMark() = default;
    ZTBookMark(std::string content, const ZTBookPoint& point);
    explicit ZTBookMark(foundation::KeyedUnarchiver& coder);

    // This name must match the one the shelf manager registers with the unarchiver, or archived
    // bookmarks cannot be decoded.
    std::string className() const override { return "ZTBookMark"; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;

    const std::string& content() const { return content_; }
    void setContent(std::string content) { content_ = std::move(content); }
    std::int32_t chapter() const { return chapter_; }
    void setChapter(std::int32_t chapter) { chapter_ = chapter; }
    std::int32_t page() const { return page_; }
    void setPage(std::int32_t page) { page_ = page; }
    std::int32_t location() const { return location_; }
    void setLocation(std::int32_t location) { location_ = location; }
    std::int32_t length() const { return length_; }
    void setLength(std::int32_t length) { length_ = length; }

  private:
    std::string content_;
    // A default-constructed bookmark has empty content and all four numbers at 0.
    std::int32_t chapter_ = 0;
    std::int32_t page_ = 0;
    std::int32_t location_ = 0;
    std::int32_t length_ = 0;
};
