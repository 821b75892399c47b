#pragma once
// A range of text in UTF-16 code units, as reading positions are stored.

#include <cstddef>

namespace text {

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    std::size_t end() const { return location + length; }
    bool contains(std::size_t offset) const { return offset >= location && offset < end(); }
    bool operator==(const TextRange&) const = default;
};

}  // namespace text
