#pragma once
// What the reader takes from outside itself: the typesetter that cuts pages
// and the source of chapter text. The standard ones are the text engine and
// the book's own chapter getters; tests put in fixed metrics or hold a
// conversion back to order the loaders' hand-overs.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/Reader/ZTTypesetter.h"
#include "platform/text/AttributedString.h"

class ZTBook;

// The styled text of a chapter (portrait or landscape conversion), or
// nothing. Called on loading and counting threads.
using ZTChapterTextSource =
    std::function<text::AttributedStringPtr(ZTBook& book, std::int32_t index, bool portrait)>;

struct ZTReaderServices {
    std::shared_ptr<const ZTTypesetter> typesetter;
    ZTChapterTextSource chapterText;

    static ZTReaderServices standard();
};
