/*
 * UUID, run-collapsing and date-to-text helpers. The time descriptions measure the gap between a
 * parsed date and DateFormat::now() and choose a wording by its size.
 */
#include "app/Supports/NSStringNSStringExtra.h"

#include <algorithm>
#include <cstdio>

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Uuid.h"
#include "platform/foundation/Value.h"

namespace NSStringNSStringExtra {

namespace {

using foundation::DateFormat;

std::string withNumber(const char* format, long long number) {
    char text[64];
    // 64 bytes hold any long long together with the words of each format used here.
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

std::string GetUUID() {
    return foundation::newUuidString();
}

std::string stringByRemovingDuplicateCharacters(std::string_view text, std::string_view character) {
    if (character.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    bool previousWasCharacter = false;
    for (std::size_t i = 0; i < text.size();) {
        // The whole byte string is compared, so multi-byte characters match too: "a--b" with "-"
        // gives "a-b".
        if (text.substr(i, character.size()) == character) {
            if (!previousWasCharacter) result += character;
            previousWasCharacter = true;
            i += character.size();
        } else {
            result += text[i++];
            previousWasCharacter = false;
        }
    }
    return result;
}

std::optional<std::string> dateStringToTimeInterval(std::string_view text) {
    auto date = DateFormat::parse(text, "MM/dd/yyyy HH:mm:ss");
    if (!date) return std::nullopt;
    auto minutes =
        static_cast<long long>((DateFormat::now().secondsSince1970 - date->secondsSince1970) / 60);
    // A future date gives negative minutes, which max lifts to 1; a gap of 90 minutes gives "1
    // hours before".
    if (minutes < 60) return withNumber("%lld minutes before", std::max(1LL, minutes));
    if (minutes < 1440) return withNumber("%lld hours before", minutes / 60);
    return DateFormat::format(*date, "yyyy-MM-dd", DateFormat::Options::inTimeZone("UTC"));
}

std::optional<std::string> stringToDateTimeInterval(std::string_view text) {
    auto date = DateFormat::parseStyle(text, DateFormat::Style::Medium, DateFormat::Style::None);
    if (!date) return std::nullopt;
    return withNumber("%lld", static_cast<long long>(date->secondsSince1970));
}

std::string relativeTimeDescription(std::string_view text) {
    double seconds = foundation::Value(text).doubleValue();
    // The gap is clamped at 0, so a future time reads as 0 seconds ago; a gap of 7200 seconds
    // falls in the hours branch and gives 2.
    auto ago = static_cast<long long>(std::max(0.0, DateFormat::now().secondsSince1970 - seconds));
    if (ago < 60) return withNumber("%lld秒钟前", ago);
    if (ago < 3600) return withNumber("%lld分钟前", ago / 60);
    if (ago < 86400) return withNumber("%lld小时前", ago / 3600);
    if (ago < 2629743) return withNumber("%lld天前", ago / 86400);
    // From 2629743 seconds on, the day itself is shown instead of a count.
    return DateFormat::format(foundation::Date{seconds}, "MM/dd/yyyy");
}

}  // namespace NSStringNSStringExtra
