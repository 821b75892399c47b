#pragma once
// Text helpers: digests, number scanning, searching and truncation.

#include <cstdint>
#include <string>
#include <string_view>

namespace NSStringHelper {

// MD5 of the UTF-8 bytes up to the first zero byte, 32 lower-case hex digits.
std::string md5(std::string_view text);

// The signed integer a scanner reads at the start (leading white space
// skipped, an optional sign, digits); 0 when there is none. Saturates at the
// 64-bit limits.
std::int64_t longLongValue(std::string_view text);
// longLongValue narrowed to 32 bits.
std::int32_t longValue(std::string_view text);
// Every decimal digit in order, other characters skipped, accumulated with
// wrap-around; 0 for empty text.
std::uint64_t unsignedLongLongValue(std::string_view text);
// 0 to 9 for "0" to "9"; 10 for any other character.
int digitValue(char32_t character);

// The number in the decimal style of the current locale ("1,234,567").
std::string stringWithFormattedUnsignedInteger(std::uint64_t number);

enum CompareOptions : unsigned { kCompareNone = 0, kCaseInsensitiveSearch = 1 };

// Whether the text holds the other; the short form ignores case. Empty text
// is never found.
bool containsString(std::string_view text, std::string_view other);
bool containsString(std::string_view text, std::string_view other, unsigned options);

enum class TruncateDirection { Start, Middle, End };

// Text longer than `length` UTF-16 units is cut to exactly that length, the
// ellipsis included, at the start, in the middle or at the end. Characters
// are never split.
std::string stringByTruncatingToLength(std::string_view text, std::size_t length,
                                       TruncateDirection direction = TruncateDirection::End,
                                       std::string_view ellipsis = "...");

}  // namespace NSStringHelper
