/*
 * Converts between Date instants and calendar fields using ICU, in the time zone and locale that
 * DateFormat currently reports. Each call builds a fresh ICU calendar through currentCalendar, so
 * a change to DateFormat's settings shows up in the very next call; months run 1 to 12 outside and
 * 0 to 11 inside ICU.
 */
#include "platform/foundation/Calendar.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/foundation/DateFormat.h"

namespace foundation {

namespace {

// The calendar takes ownership of the zone passed to createInstance; a null result means no
// calendar, and each caller below falls back (empty parts, nothing, or the input date).
std::unique_ptr<icu::Calendar> currentCalendar() {
    std::string zoneId = DateFormat::timeZone();
    icu::TimeZone* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        zone, icu::Locale::createCanonical(DateFormat::locale().c_str()), status));
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace

DateComponents Calendar::components(Date date) {
    DateComponents parts;
    auto calendar = currentCalendar();
    if (!calendar) return parts;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts milliseconds and Date counts seconds: 1.5 seconds becomes 1500.
    calendar->setTime(date.secondsSince1970 * 1000.0, status);
    // The extended year has no eras, so years before year 1 come out as 0 or below instead of
    // restarting.
    parts.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    parts.month = calendar->get(UCAL_MONTH, status) + 1;
    parts.day = calendar->get(UCAL_DATE, status);
    parts.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    parts.minute = calendar->get(UCAL_MINUTE, status);
    parts.second = calendar->get(UCAL_SECOND, status);
    parts.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    return parts;
}

std::optional<Date> Calendar::date(int year, int month, int day, int hour, int minute, int second) {
    auto calendar = currentCalendar();
    if (!calendar) return std::nullopt;
    // clear drops the current moment the calendar was created with, so unset fields such as
    // milliseconds are zero rather than taken from now.
    calendar->clear();
    // Strict fields make getTime fail instead of rolling over: 30 February (month 2, index 1)
    // gives nothing rather than early March.
    calendar->setLenient(false);
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    UErrorCode status = U_ZERO_ERROR;
    UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date{time / 1000.0};
}

Date Calendar::startOfDay(Date date) {
    auto calendar = currentCalendar();
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(date.secondsSince1970 * 1000.0, status);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    // Milliseconds too, so the result is exactly the local midnight.
    calendar->set(UCAL_MILLISECOND, 0);
    UDate time = calendar->getTime(status);
    if (U_FAILURE(status)) return date;
    return Date{time / 1000.0};
}

}  // namespace foundation
