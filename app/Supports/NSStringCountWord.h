#pragma once
// Word counts of mixed Chinese and Western text: a wide (non-ASCII)
// character is a word, two narrow ones (ASCII or blank) make one.
// Characters are UTF-16 code units, as text lengths are everywhere else.

#include <cstddef>
#include <string>
#include <string_view>

namespace NSStringCountWord {

// Non-ASCII non-blank units count 1; blanks and ASCII units count one half
// together, rounded up; 0 when there is nothing but blanks.
std::size_t wordsCount(std::string_view text);

// The characters lying wholly inside the range, measured in half widths: an
// ASCII character or blank takes 1, any other character 2.
std::string uniSubStringWithRange(std::string_view text, std::size_t location, std::size_t length);

}  // namespace NSStringCountWord
