/*
 * Maps a language tag to one of five CJK font tags. For text without a usable tag, it guesses
 * Japanese or Korean from counts of kana and Hangul and otherwise falls back to Simplified
 * Chinese.
 */
#include "platform/text/TextLanguage.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace text {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    // Matches whole subtags only: "ja-jp" starts with "ja", but "jav" does not.
    return s.substr(0, prefix.size()) == prefix &&
           (s.size() == prefix.size() || s[prefix.size()] == '-');
}

bool hasSubtag(std::string_view tag, std::string_view subtag) {
    std::size_t pos = 0;
    while (pos < tag.size()) {
        std::size_t end = tag.find('-', pos);
        if (end == std::string_view::npos) end = tag.size();
        if (tag.substr(pos, end - pos) == subtag) return true;
        pos = end + 1;
    }
    return false;
}

// A few scattered kana (a katakana middle dot in Chinese text) prove nothing.
constexpr int kEnoughCharacters = 8;

}  // namespace

std::string cjkLanguage(std::string_view raw) {
    std::string tag;
    for (char c : raw) {
        // White space is dropped, underscores become hyphens and letters are lowered, so " zh_TW"
        // becomes "zh-tw".
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        tag += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (startsWith(tag, "ja")) return "ja";
    if (startsWith(tag, "ko")) return "ko";
    if (!startsWith(tag, "zh") && !startsWith(tag, "yue") && !startsWith(tag, "cmn")) return {};
    // Order matters: "zh-hant-hk" gives zh-hk because hk is tested before hant. yue with neither
    // gives zh-hk, and any other Chinese tag gives zh-cn.
    if (hasSubtag(tag, "hk") || hasSubtag(tag, "mo")) return "zh-hk";
    if (hasSubtag(tag, "hant") || hasSubtag(tag, "tw")) return "zh-tw";
    if (startsWith(tag, "yue")) return "zh-hk";
    return "zh-cn";
}

std::string guessedCjkLanguage(std::string_view utf8) {
    int kana = 0, hangul = 0;
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        // Markup and Latin text: eight bytes at a time, none of them a lead.
        while (i + 8 <= utf8.size()) {
            std::uint64_t word;
            std::memcpy(&word, utf8.data() + i, sizeof word);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i + 2 >= utf8.size()) break;
        auto b0 = static_cast<unsigned char>(utf8[i]);
        // Only the three-byte lead bytes E3 to ED (code points U+3000 to U+DFFF) can start kana or
        // Hangul. Continuation bytes are not checked, and i += 2 plus the loop's ++i skips the
        // whole sequence.
        if (b0 < 0xE3 || b0 > 0xED) continue;
        auto b1 = static_cast<unsigned char>(utf8[i + 1]);
        auto b2 = static_cast<unsigned char>(utf8[i + 2]);
        char32_t cp = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
        if (cp >= 0x3041 && cp <= 0x30FA) ++kana;  // not the middle dot nor the long mark
        if (cp >= 0xAC00 && cp <= 0xD7A3) ++hangul;
        i += 2;
    }
    // With 10 kana and 12 Hangul, kana is not at least Hangul, so the result is ko. Fewer than 8
    // of each gives zh-cn.
    if (kana >= kEnoughCharacters && kana >= hangul) return "ja";
    if (hangul >= kEnoughCharacters) return "ko";
    return "zh-cn";
}

}  // namespace text
