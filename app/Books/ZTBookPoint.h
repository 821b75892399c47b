#pragma once
// A place in a book: the reading position (`ZTBook::lastTimePoint`) and the
// place a bookmark or note was set. Offsets are UTF-16 code units of the
// chapter's styled text.

#include <cstdint>

struct ZTBookPoint {
    std::int32_t chapter = 0;
    std::int32_t page = 0;
    std::int32_t location = 0;
    std::int32_t length = 0;

    friend bool operator==(const ZTBookPoint&, const ZTBookPoint&) = default;
};
