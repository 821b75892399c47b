/*
 * Counts words and cuts ranges of mixed text by walking its UTF-8 bytes one code point at a time
 * with ICU's U8_NEXT, sorting each character into a width class.
 */
#include "app/Supports/NSStringCountWord.h"

#include <unicode/utf8.h>

namespace NSStringCountWord {

namespace {

bool isBlank(UChar32 c) {
    return c == ' ' || c == '\t';
}

// The next character: its byte length, its code point (negative when
// ill-formed) and the UTF-16 units it takes.
struct Character {
    std::size_t bytes;
    UChar32 code;
    std::size_t units;
};

Character next(std::string_view text, std::size_t i) {
    std::size_t end = i;
    UChar32 c;
    U8_NEXT(text.data(), end, text.size(), c);
    // A code point above U+FFFF takes a surrogate pair, so it counts 2 units; an ill-formed byte
    // counts 1.
    return {end - i, c, c > 0xFFFF ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

std::size_t wordsCount(std::string_view text) {
    std::size_t wide = 0, narrow = 0, blanks = 0;
    for (std::size_t i = 0; i < text.size();) {
        Character c = next(text, i);
        i += c.bytes;
        if (isBlank(c.code)) {
            ++blanks;
        } else if (c.code >= 0 && c.code < 0x80) {
            ++narrow;
        } else {
            wide += c.units;
        }
    }
    if (wide == 0 && narrow == 0) return 0;
    // Example: "ab 中" gives wide 1, narrow 2 and blanks 1, so 1 + (2 + 1 + 1) / 2 = 3.
    return wide + (narrow + blanks + 1) / 2;
}

std::string uniSubStringWithRange(std::string_view text, std::size_t location, std::size_t length) {
    std::size_t end = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    std::size_t position = 0;
    std::string result;
    for (std::size_t i = 0; i < text.size() && position < end;) {
        Character c = next(text, i);
        std::size_t width = c.code >= 0 && c.code < 0x80 ? 1 : 2;
        // A wide character that straddles either edge is dropped: for "a中b", location 0 and length
        // 2 give "a".
        if (position >= location && position + width <= end) result += text.substr(i, c.bytes);
        position += width;
        i += c.bytes;
    }
    return result;
}

}  // namespace NSStringCountWord
