/*
 * Turns dates into display texts and parses date strings, through foundation::DateFormat and
 * foundation::Calendar. Relative texts measure either seconds since DateFormat::now or whole local
 * days between midnights, and fall back to fixed patterns once the gap grows. The private format
 * helper sends every pattern through formattedDateWithFormatString, so all patterns share its
 * day-period symbols. Parsers adjust a zone suffix and then call dateWithString.
 */
#include "app/Supports/NSDateHelper.h"

#include <cmath>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormat.h"

namespace NSDateHelper {

namespace {

using foundation::DateFormat;

// Seconds in one day, used both for rounding to days and for stepping back to yesterday.
constexpr double kDay = 86400;

std::string format(Date date, std::string_view pattern) {
    return formattedDateWithFormatString(date, pattern).value_or(std::string());
}

std::string withNumber(const char* format, long long number) {
    char text[64];
    // The templates used here are short. snprintf truncates to the 64-byte buffer rather than
    // writing past it.
    std::snprintf(text, sizeof text, format, number);
    return text;
}

double secondsAgo(Date date) {
    // Positive for past dates, negative for future ones.
    return DateFormat::now().secondsSince1970 - date.secondsSince1970;
}

// Whole days from today's midnight to the date's midnight (negative: past).
long long daysFromToday(Date date) {
    // Comparing midnights ignores the time of day: yesterday at 23:59 against today at 00:01 still
    // gives -1.
    double delta =
        midnightDate(date).secondsSince1970 - midnightDate(DateFormat::now()).secondsSince1970;
    return std::llround(delta / kDay);  // days of 23 or 25 hours still count as one
}

std::string relativeDay(Date date, DateFormat::Style style) {
    long long days = daysFromToday(date);
    if (days == 0) return "Today";
    if (days == -1) return "Yesterday";
    if (days == 1) return "Tomorrow";
    // Dates 2 to 6 days away, in either direction, get the weekday name. Dates 7 or more days away
    // get the locale date style with no time.
    if (std::llabs(days) < 7) return format(date, "EEEE");
    return DateFormat::formatStyle(date, style, DateFormat::Style::None);
}

std::optional<Date> parseRss(std::string_view string, std::string_view pattern) {
    std::string text(string);
    // A trailing Z is rewritten as GMT before the text is parsed with the pattern's ZZZ zone
    // field.
    if (text.ends_with('Z')) text.replace(text.size() - 1, 1, "GMT");
    return dateWithString(text, pattern);
}

}  // namespace

std::string formattedZenTavoTemplateDate(Date date) {
    // A future date counts as zero seconds ago, so it reads "刚才" rather than a negative count.
    double seconds = std::max(0.0, secondsAgo(date));
    if (seconds <= 30) return "刚才";
    if (seconds < 60) return "半分钟前";
    // Minutes are rounded: 89 seconds gives 1 and 90 gives 2. At 3570 seconds the result is 60, so
    // the check below fails and the day texts take over.
    long long minutes = std::llround(seconds / 60);
    if (minutes < 60) return withNumber("%lld分钟前", minutes);
    // Past the first hour, today and yesterday are judged by local calendar day. Older dates show
    // the year only when it differs from this year.
    if (isDateToday(date)) return format(date, "今天 H:mm");
    if (isDateYesterday(date)) return format(date, "昨天 H:mm");
    if (foundation::Calendar::components(date).year ==
        foundation::Calendar::components(DateFormat::now()).year) {
        return format(date, "M月d日");
    }
    return format(date, "y年M月d日");
}

std::optional<std::string> formattedDateWithFormatString(Date date,
                                                         std::optional<std::string_view> pattern) {
    if (!pattern) return std::nullopt;
    // The day-period symbols are the texts localized for "am" and "pm"; the
    // application has no translation for them, so the keys stand.
    return DateFormat::format(date, *pattern, DateFormat::Options::withDayPeriods("am", "pm"));
}

std::string formattedDate(Date date) {
    return format(date, "EEE, d MMM 'at' h:mma");
}

bool isDateToday(Date date) {
    return midnightDate(date) == midnightDate(DateFormat::now());
}

bool isDateYesterday(Date date) {
    // Going back one day's worth of seconds from now and taking that instant's midnight gives
    // yesterday's local day.
    Date dayBefore{DateFormat::now().secondsSince1970 - kDay};
    return midnightDate(date) == midnightDate(dayBefore);
}

Date midnightDate(Date date) {
    return foundation::Calendar::startOfDay(date);
}

std::optional<Date> dateWithString(std::string_view string, std::string_view format) {
    return DateFormat::parse(string, format);
}

std::optional<Date> dateWithISO8601String(std::string_view string) {
    std::string text(string);
    // A " 00:00" offset and a trailing Z both mark UTC. Either is stripped and "GMT" appended, so
    // the ZZZ field always reads the same form.
    if (text.ends_with(" 00:00")) {
        text.resize(text.size() - 6);
    } else if (text.ends_with('Z')) {
        text.pop_back();
    }
    text += "GMT";
    return dateWithString(text, "yyyy-MM-dd'T'HH:mm:ssZZZ");
}

std::optional<Date> dateWithDateString(std::string_view string) {
    return dateWithString(string, "yyyy-MM-dd");
}

std::optional<Date> dateWithDateTimeString(std::string_view string) {
    return dateWithString(string, "yyyy-MM-dd HH:mm:ss");
}

std::optional<Date> dateWithLongDateTimeString(std::string_view string) {
    return dateWithString(string, "dd MMM yyyy HH:mm:ss");
}

std::optional<Date> dateWithRSSDateString(std::string_view string) {
    return parseRss(string, "EEE, d MMM yyyy HH:mm:ss ZZZ");
}

std::optional<Date> dateWithAltRSSDateString(std::string_view string) {
    return parseRss(string, "d MMM yyyy HH:mm:ss ZZZ");
}

std::string formattedExactRelativeDate(Date date) {
    double seconds = secondsAgo(date);
    // Under 10 seconds reads "just now". From 10 to 59 seconds the count is truncated, so 45.9
    // seconds gives "45 seconds ago".
    if (seconds < 10) return "just now";
    if (seconds < 60) return withNumber("%lld seconds ago", static_cast<long long>(seconds));
    // Each unit is rounded: 3570 seconds rounds to 60 minutes, falls through, and reads "1 hour
    // ago".
    long long minutes = std::llround(seconds / 60);
    if (minutes < 60)
        return withNumber(minutes == 1 ? "%lld minute ago" : "%lld minutes ago", minutes);
    long long hours = std::llround(seconds / 3600);
    if (hours < 24) return withNumber(hours == 1 ? "%lld hour ago" : "%lld hours ago", hours);
    // 23.5 hours rounds to 24 hours and then to 1 day, giving "yesterday". 129600 seconds rounds
    // to 2 days, giving "2 days ago".
    long long days = std::llround(seconds / kDay);
    if (days == 1) return "yesterday";
    if (days < 7) return withNumber("%lld days ago", days);
    return format(date, "MM/dd/yy");
}

std::string relativeFormattedDate(Date date) {
    return relativeDay(date, DateFormat::Style::Medium);
}

std::string relativeFormattedDateOnly(Date date) {
    return relativeDay(date, DateFormat::Style::Medium);
}

std::string relativeLongFormattedDate(Date date) {
    return relativeDay(date, DateFormat::Style::Long);
}

std::string relativeFormattedDateTime(Date date) {
    return relativeFormattedDate(date) + ", " + formattedTime(date);
}

std::string formattedTime(Date date) {
    return DateFormat::formatStyle(date, DateFormat::Style::None, DateFormat::Style::Short);
}

std::string iso8601Formatted(Date date) {
    return format(date, "yyyy-MM-dd'T'HH:mm:ssZ");
}

bool isPastDate(Date date) {
    // A date equal to now counts as past.
    return date <= DateFormat::now();
}

}  // namespace NSDateHelper
