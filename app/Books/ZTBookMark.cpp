/*
 * Builds a bookmark from its text and a point's chapter, page, location and length, and writes and
 * reads those five values under fixed keys in the keyed archive.
 */
#include "app/Books/ZTBookMark.h"

ZTBookMark::ZTBookMark(std::string content, const ZTBookPoint& point)
    : content_(std::move(content)),
      chapter_(point.chapter),
      page_(point.page),
      location_(point.location),
      length_(point.length) {}

ZTBookMark::ZTBookMark(foundation::KeyedUnarchiver& coder)
    : chapter_(coder.decodeInt32("chapter")),
      page_(coder.decodeInt32("page")),
      location_(coder.decodeInt32("location")),
      length_(coder.decodeInt32("length")) {
    // A missing or non-string "content" leaves the text empty and does not stop the decode.
    if (auto content = coder.decodeObject("content").string()) content_ = *content;
}

void ZTBookMark::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("content", content_);
    coder.encodeInt32("chapter", chapter_);
    coder.encodeInt32("page", page_);
    coder.encodeInt32("location", location_);
    coder.encodeInt32("length", length_);
}
