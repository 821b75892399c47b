#include "app/Books/ZTChapter.h"

ZTChapter::ZTChapter(std::string spinePath, std::optional<std::string> title,
                     std::int32_t chapterIndex)
    : spinePath_(std::move(spinePath)), title_(std::move(title)), chapterIndex_(chapterIndex) {}

ZTChapter::ZTChapter(foundation::KeyedUnarchiver& coder)
    : chapterIndex_(coder.decodeInt32("chapterIndex")) {
    if (auto path = coder.decodeObject("spinePath").string()) spinePath_ = *path;
    if (auto title = coder.decodeObject("title").string()) title_ = *title;
}

void ZTChapter::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObject("spinePath", spinePath_);
    coder.encodeObject("title", title_);
    coder.encodeInt32("chapterIndex", chapterIndex_);
}
