#pragma once
// Dates as text for people: relative times, patterns, and parsing of the
// date texts web services send. "Now", the time zone and the locale are
// those of foundation::DateFormat.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace NSDateHelper {

using foundation::Date;

// The time since the date in Chinese: "刚才", "半分钟前", "%d分钟前",
// "今天 H:mm", "昨天 H:mm", "M月d日", or the full date with its year.
std::string formattedZenTavoTemplateDate(Date date);

// By the pattern in the current locale and zone, with "am" and "pm" as the
// day-period symbols; nothing without a pattern.
std::optional<std::string> formattedDateWithFormatString(Date date,
                                                         std::optional<std::string_view> pattern);
// "EEE, d MMM 'at' h:mma".
std::string formattedDate(Date date);

bool isDateToday(Date date);
bool isDateYesterday(Date date);
// The start of the date's local day.
Date midnightDate(Date date);

std::optional<Date> dateWithString(std::string_view string, std::string_view format);
std::optional<Date> dateWithISO8601String(std::string_view string);
std::optional<Date> dateWithDateString(std::string_view string);          // "yyyy-MM-dd"
std::optional<Date> dateWithDateTimeString(std::string_view string);      // "yyyy-MM-dd HH:mm:ss"
std::optional<Date> dateWithLongDateTimeString(std::string_view string);  // "dd MMM yyyy HH:mm:ss"
std::optional<Date> dateWithRSSDateString(std::string_view string);
std::optional<Date> dateWithAltRSSDateString(std::string_view string);

// "just now", "%d seconds ago", "%d minute(s) ago", "%d hour(s) ago",
// "yesterday", "%d days ago", else "MM/dd/yy".
std::string formattedExactRelativeDate(Date date);

// "Today", "Yesterday", "Tomorrow", the weekday name within a week of today,
// else the medium (long for the last) date.
std::string relativeFormattedDate(Date date);
std::string relativeFormattedDateOnly(Date date);
std::string relativeLongFormattedDate(Date date);
// The same followed by ", " and the time.
std::string relativeFormattedDateTime(Date date);

std::string formattedTime(Date date);     // the locale's short time
std::string iso8601Formatted(Date date);  // "yyyy-MM-dd'T'HH:mm:ssZ"
// Not later than now.
bool isPastDate(Date date);

}  // namespace NSDateHelper
