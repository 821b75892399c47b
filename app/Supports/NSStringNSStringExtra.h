#pragma once
// More text utilities: UUIDs, collapsing runs, and time descriptions of
// date texts. "Now" is foundation::DateFormat's.

#include <optional>
#include <string>
#include <string_view>

namespace NSStringNSStringExtra {

// The same as NSStringNSStringUtils::stringWithNewUUID.
std::string GetUUID();

// Each run of the character (one UTF-8 character) collapsed to one.
std::string stringByRemovingDuplicateCharacters(std::string_view text, std::string_view character);

// A "MM/dd/yyyy HH:mm:ss" text as "%d minutes before" (at least 1), from 60
// minutes "%d hours before", from 1440 minutes the day "yyyy-MM-dd" (UTC);
// nothing when the text is no such date.
std::optional<std::string> dateStringToTimeInterval(std::string_view text);

// Seconds since 1970, as "%d", of a text in the locale's medium date style.
std::optional<std::string> stringToDateTimeInterval(std::string_view text);

// A text holding seconds since 1970, as "%d秒钟前", "%d分钟前", "%d小时前",
// "%d天前", else the date as "MM/dd/yyyy". A time in the future counts as now.
std::string relativeTimeDescription(std::string_view text);

}  // namespace NSStringNSStringExtra
