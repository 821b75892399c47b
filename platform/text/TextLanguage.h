#pragma once
// The language of a book's text as far as it shows in the glyphs: Simplified
// and Traditional Chinese, Japanese and Korean share characters but draw them
// (and their punctuation) differently, from different faces.

#include <string>
#include <string_view>

namespace text {

// The CJK language a language tag names, as the tag the fonts are chosen by:
// "zh-cn", "zh-tw", "zh-hk", "ja" or "ko"; empty for any other language.
std::string cjkLanguage(std::string_view tag);

// The CJK language of a text that declares none (or only a language that is
// not CJK, as generated books often do): Japanese when it holds kana, Korean
// when it holds Hangul, else Simplified Chinese.
std::string guessedCjkLanguage(std::string_view utf8);

}  // namespace text
