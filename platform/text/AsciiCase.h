#pragma once
// Case folding of the ASCII letters only, as CSS does for its keywords,
// element names and colour names; other bytes (UTF-8 included) stay as they are.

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

}  // namespace text
