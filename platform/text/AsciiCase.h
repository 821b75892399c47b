#pragma once
// CSS's handling of ASCII: its keywords, element and colour names fold only
// the ASCII letters, and only ASCII white space surrounds its values; other
// bytes (UTF-8 included) stay as they are.

#include <string>
#include <string_view>

namespace text {

inline std::string asciiLowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Without the ASCII white space at either end.
inline std::string_view asciiTrimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace text
