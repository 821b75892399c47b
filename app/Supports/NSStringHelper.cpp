/*
 * Text helpers built on ICU and the platform's UTF-16 and digest functions: a strtoll-like
 * scanner, digit accumulation, locale number formatting, case-folded search and truncation.
 * Truncation counts UTF-16 units and assembles its result from head and tail, which cut the UTF-8
 * text at UTF-16 offsets.
 */
#include "app/Supports/NSStringHelper.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <limits>

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Digest.h"
#include "platform/foundation/Utf16.h"

namespace NSStringHelper {

namespace {

// The byte offset after any leading white space (Unicode's definition).
std::size_t skipWhiteSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        UChar32 c;
        U8_NEXT(text.data(), next, text.size(), c);
        // An ill-formed byte (negative code) ends the skip, just as any non-space does.
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        i = next;
    }
    return i;
}

icu::UnicodeString folded(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.foldCase();
    return unicode;
}

std::string head(std::string_view text, std::size_t units) {
    return foundation::utf16Substring(text, 0, units);
}

std::string tail(std::string_view text, std::size_t units) {
    std::size_t total = foundation::utf16Length(text);
    // Rounding the start up keeps an astral character whole and the length within bounds.
    std::size_t start = total - units;
    std::size_t byte = foundation::utf8OffsetFromUtf16(text, start);
    if (foundation::utf16OffsetFromUtf8(text, byte) < start) {
        byte = foundation::utf8OffsetFromUtf16(text, start + 1);
    }
    return std::string(text.substr(byte));
}

}  // namespace

std::string md5(std::string_view text) {
    // Without a zero byte, find gives npos and the whole text is hashed.
    return foundation::md5Hex(text.substr(0, text.find('\0')));
}

std::int64_t longLongValue(std::string_view text) {
    std::size_t i = skipWhiteSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A sign with no digit after it, or no digit at all, reads 0.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // The negative limit is one larger, since |INT64_MIN| = INT64_MAX + 1.
    std::uint64_t limit = negative ? std::uint64_t(kMax) + 1 : std::uint64_t(kMax);
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned digit = unsigned(text[i] - '0');
        // Checked before multiplying so value never wraps: "9223372036854775808" reaches the check
        // at its last digit and returns INT64_MAX.
        if (value > (limit - digit) / 10) {
            value = limit;  // too large: the scanner stops at the limit
            break;
        }
        value = value * 10 + digit;
    }
    if (!negative) return static_cast<std::int64_t>(value);
    // Negating 2^63 as int64 would overflow, so that value maps straight to INT64_MIN.
    return value == std::uint64_t(kMax) + 1 ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(value);
}

std::int32_t longValue(std::string_view text) {
    // Keeps the low 32 bits: 4294967297 gives 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(longLongValue(text)));
}

std::uint64_t unsignedLongLongValue(std::string_view text) {
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = digitValue(static_cast<unsigned char>(c));
        // digitValue gives 10 for a non-digit, so "1a2" gives 12.
        if (digit < 10) value = value * 10 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

int digitValue(char32_t character) {
    return character >= U'0' && character <= U'9' ? int(character - U'0') : 10;
}

std::string stringWithFormattedUnsignedInteger(std::uint64_t number) {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::createCanonical(foundation::DateFormat::locale().c_str());
    // The number is formatted from its decimal digits, so values above INT64_MAX keep every digit;
    // any ICU failure returns the plain digits.
    std::string digits = std::to_string(number);
    auto formatted = icu::number::NumberFormatter::withLocale(locale).formatDecimal(
        icu::StringPiece(digits), status);
    std::string text;
    if (U_FAILURE(status)) return digits;
    formatted.toString(status).toUTF8String(text);
    return U_FAILURE(status) ? digits : text;
}

bool containsString(std::string_view text, std::string_view other) {
    return containsString(text, other, kCaseInsensitiveSearch);
}

bool containsString(std::string_view text, std::string_view other, unsigned options) {
    if (other.empty()) return false;
    if (!(options & kCaseInsensitiveSearch)) return text.find(other) != std::string_view::npos;
    // Both sides are case-folded and compared as UTF-16, so "ABC" is found in "xabcx".
    return folded(text).indexOf(folded(other)) >= 0;
}

std::string stringByTruncatingToLength(std::string_view text, std::size_t length,
                                       TruncateDirection direction, std::string_view ellipsis) {
    if (foundation::utf16Length(text) <= length) return std::string(text);
    std::size_t ellipsisLength = foundation::utf16Length(ellipsis);
    // An ellipsis at least as long as the limit leaves only its own head: with "..." and length 2
    // the result is "..".
    if (ellipsisLength >= length) return head(ellipsis, length);
    std::size_t keep = length - ellipsisLength;
    switch (direction) {
        case TruncateDirection::Start:
            return std::string(ellipsis) + tail(text, keep);
        case TruncateDirection::Middle:
            // Example: ten letters and length 7 give keep 4, so the head gets 2 and the tail 2,
            // giving "ab...ij"; an odd keep gives the extra unit to the head.
            return head(text, keep - keep / 2) + std::string(ellipsis) + tail(text, keep / 2);
        case TruncateDirection::End:
            break;
    }
    return head(text, keep) + std::string(ellipsis);
}

}  // namespace NSStringHelper
