#pragma once
// UTF-16 measures of UTF-8 text. Reading positions, bookmarks and the text
// engine's ranges count UTF-16 code units while text is held as UTF-8.
//
// Ill-formed UTF-8 is measured as its replacement would be: each maximal
// ill-formed subsequence counts as one code unit (one U+FFFD), so every
// function agrees with the others on any input.

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

std::size_t utf16Length(std::string_view utf8);

// No ill-formed sequence anywhere.
bool isWellFormedUtf8(std::string_view text);

// The byte offset of a UTF-16 offset; past the end gives the text's size, and
// an offset between the two halves of a surrogate pair gives the start of
// that character.
std::size_t utf8OffsetFromUtf16(std::string_view utf8, std::size_t utf16Offset);

// The UTF-16 offset of a byte offset; past the end gives the UTF-16 length,
// and an offset inside a character counts only the characters before it.
std::size_t utf16OffsetFromUtf8(std::string_view utf8, std::size_t byteOffset);

// The text as UTF-16 code units; each ill-formed subsequence becomes U+FFFD.
std::u16string toUtf16(std::string_view utf8);

// The byte offset where the character just before `byteOffset` starts (the
// offset itself clamped to the text's size); 0 at the start.
std::size_t previousCharacterStart(std::string_view utf8, std::size_t byteOffset);

// The text of a UTF-16 range, both ends converted as above and clamped.
std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length);

}  // namespace foundation
