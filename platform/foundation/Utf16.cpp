#include "platform/foundation/Utf16.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace foundation {

namespace {

struct Step {
    std::size_t bytes;  // consumed from the text
    std::size_t units;  // UTF-16 code units it stands for
};

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// Lead bytes of three-byte characters that allow any continuation byte
// second: E1 to EF but ED.
constexpr auto kPlainThreeByteLead = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0xE1; c <= 0xEF; ++c) table[c] = c != 0xED;
    return table;
}();

// The bytes of the character at `i` where it is ASCII or a plain
// three-byte character (one code unit either way); 0 for any other, which
// needs next().
std::size_t plainCharacterBytes(const unsigned char* bytes, std::size_t size, std::size_t i) {
    const unsigned c = bytes[i];
    if (c < 0x80) return 1;
    if (i + 3 <= size && kPlainThreeByteLead[c] && (bytes[i + 1] & 0xC0) == 0x80 &&
        (bytes[i + 2] & 0xC0) == 0x80)
        return 3;
    return 0;
}

// One character (or one maximal ill-formed subsequence) at the front of the text.
Step next(std::string_view s, std::size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return {1, 1};
    std::size_t need;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (inRange(c, 0xC2, 0xDF)) {
        need = 1;
    } else if (inRange(c, 0xE0, 0xEF)) {
        need = 2;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no encoded surrogates
    } else if (inRange(c, 0xF0, 0xF4)) {
        need = 3;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, 1};
    }
    std::size_t j = i + 1;
    for (std::size_t k = 0; k < need; ++k, ++j) {
        if (j >= s.size()) return {j - i, 1};
        auto b = static_cast<unsigned char>(s[j]);
        bool ok = k == 0 ? inRange(b, low, high) : inRange(b, 0x80, 0xBF);
        if (!ok) return {j - i, 1};
    }
    return {need + 1, need == 3 ? std::size_t{2} : std::size_t{1}};
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Step step = next(utf8, i);
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t whole = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && (lead < 0xC2 || step.bytes != whole)) {
            out.push_back(u'\uFFFD');
        } else {
            std::uint32_t cp = whole == 1 ? lead : lead & (0x7F >> whole);
            for (std::size_t k = 1; k < whole; ++k)
                cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(cp));
            }
        }
        i += step.bytes;
    }
    return out;
}

std::size_t previousCharacterStart(std::string_view utf8, std::size_t byteOffset) {
    const std::size_t end = std::min(byteOffset, utf8.size());
    if (end == 0) return 0;
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 &&
           (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) {
        --start;
    }
    // Only a character that reads as one step up to the offset counts as one.
    return start + next(utf8, start).bytes == end ? start : end - 1;
}

std::size_t utf16Length(std::string_view utf8) {
    // Books are mostly ASCII or three-byte characters whose lead byte (E1 to
    // EF but ED) puts no limit on the second: those need no full decoding.
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (std::size_t plain = plainCharacterBytes(bytes, utf8.size(), i)) {
            ++units;
            i += plain;
            continue;
        }
        Step step = next(utf8, i);
        i += step.bytes;
        units += step.units;
    }
    return units;
}

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        Step step = next(text, i);
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return false;
        if (step.bytes != expected) return false;
        i += step.bytes;
    }
    return true;
}

std::size_t utf8OffsetFromUtf16(std::string_view utf8, std::size_t utf16Offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < utf8.size() && units < utf16Offset) {
        if (std::size_t plain = plainCharacterBytes(bytes, utf8.size(), i)) {
            ++units;
            i += plain;
            continue;
        }
        Step step = next(utf8, i);
        if (units + step.units > utf16Offset) break;
        units += step.units;
        i += step.bytes;
    }
    return i;
}

std::size_t utf16OffsetFromUtf8(std::string_view utf8, std::size_t byteOffset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t plain = plainCharacterBytes(bytes, utf8.size(), i);
        Step step = plain ? Step{plain, 1} : next(utf8, i);
        if (i + step.bytes > byteOffset) break;
        i += step.bytes;
        units += step.units;
    }
    return units;
}

std::string utf16Substring(std::string_view utf8, std::size_t location, std::size_t length) {
    std::size_t start = utf8OffsetFromUtf16(utf8, location);
    std::size_t endUnits = length > SIZE_MAX - location ? SIZE_MAX : location + length;
    std::size_t end = utf8OffsetFromUtf16(utf8, endUnits);
    if (end <= start) return {};
    return std::string(utf8.substr(start, end - start));
}

}  // namespace foundation
