/*
 * Tests the date helpers under DateFormatScope, which fixes the current time, the time zone and
 * the locale that formatting and parsing read. Relative texts are checked at their thresholds: the
 * Chinese ones against a now that each case sets with DateFormat::setNow, the English ones against
 * the fixed kDate. Other tests cover day comparisons by local midnight, pattern formatting,
 * parsing of several service date formats, relative day names and the past-date test. at() builds
 * local times in the zone the enclosing scope set, so the scope is created before at() is called.
 */
#include <gtest/gtest.h>

#include "app/Supports/NSDateHelper.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormat.h"

using foundation::Calendar;
using foundation::Date;
using foundation::DateFormat;
using foundation::DateFormatScope;
using namespace NSDateHelper;

namespace {

// A local time in the zone in effect.
Date at(int year, int month, int day, int hour, int minute, int second = 0) {
    return Calendar::date(year, month, day, hour, minute, second).value();
}

// Subtracts seconds, so a negative amount gives a later date; the cases use that for dates in the
// future.
Date before(Date date, double seconds) {
    return Date{date.secondsSince1970 - seconds};
}

// 2011-03-05 14:07:09 UTC, a Saturday.
const Date kDate{1299334029};

}  // namespace

TEST(NSDateHelper, RelativeChineseTextsRelativeToNow) {
    // Passes no fixed now, because each case sets its own with DateFormat::setNow before
    // formatting.
    DateFormatScope scope(std::nullopt, "Asia/Shanghai", "zh_CN");
    struct Case {
        Date now;
        Date date;
        const char* expected;
    };
    const Date morning = at(2012, 1, 2, 10, 0);  // 2 January, 10:00
    const Date justAfterMidnight = at(2012, 1, 2, 0, 30);
    const Date spring = at(2012, 3, 10, 12, 0);
    // The cases pin these thresholds. Up to 30 seconds ago, future included, gives 刚才, and 31 to
    // 59 seconds give 半分钟前. After that, minutes are rounded: 89 s is 1.48 → 1 and 90 s is 1.5 → 2.
    // From 3570 s the rounded count reaches 60 and the text becomes a day and a time. Just past
    // midnight the same 3570 s lands at 23:30:30 on the previous day, so the day part is 昨天. Dates
    // in the current year drop the year; dates in other years keep it.
    const Case cases[] = {
        {morning, before(morning, -100), "刚才"},  // in the future
        {morning, morning, "刚才"},
        {morning, before(morning, 30), "刚才"},
        {morning, before(morning, 31), "半分钟前"},
        {morning, before(morning, 59), "半分钟前"},
        {morning, before(morning, 60), "1分钟前"},
        {morning, before(morning, 89), "1分钟前"},
        {morning, before(morning, 90), "2分钟前"},
        {morning, before(morning, 3569), "59分钟前"},
        {morning, before(morning, 3570), "今天 9:00"},  // 59.5 minutes rounds to 60
        {justAfterMidnight, before(justAfterMidnight, 3570), "昨天 23:30"},
        {morning, at(2012, 1, 2, 0, 0), "今天 0:00"},
        {morning, at(2012, 1, 1, 23, 59), "昨天 23:59"},
        {morning, at(2012, 1, 1, 0, 0), "昨天 0:00"},
        {morning, at(2011, 12, 31, 23, 59), "2011年12月31日"},  // last year's date keeps its year
        {spring, at(2012, 1, 5, 8, 0), "1月5日"},
        {spring, at(2012, 3, 8, 8, 0), "3月8日"},
        {spring, at(2009, 11, 25, 8, 0), "2009年11月25日"},
    };
    for (const auto& c : cases) {
        DateFormat::setNow(c.now);
        // Streams both instants with a failing case so its now and its date can be told apart.
        EXPECT_EQ(formattedZenTavoTemplateDate(c.date), c.expected)
            << DateFormat::format(c.now, "yyyy-MM-dd HH:mm:ss") << " / "
            << DateFormat::format(c.date, "yyyy-MM-dd HH:mm:ss");
    }
}

TEST(NSDateHelper, TodayDependsOnTheTimeZone) {
    // 2012-01-01 20:00 UTC is already 2 January 04:00 in Shanghai.
    Date now{1325448000};
    Date earlier{1325448000 - 6 * 3600};
    {
        DateFormatScope scope(now, "UTC", "zh_CN");
        EXPECT_EQ(formattedZenTavoTemplateDate(earlier), "今天 14:00");
    }
    {
        DateFormatScope scope(now, "Asia/Shanghai", "zh_CN");
        // 14:00 UTC is 22:00 on 1 January in Shanghai, while now is 04:00 on 2 January there, so
        // the same instant moves from today to yesterday.
        EXPECT_EQ(formattedZenTavoTemplateDate(earlier), "昨天 22:00");
    }
}

TEST(NSDateHelper, DayTestsCompareLocalMidnights) {
    DateFormatScope scope(std::nullopt, "Asia/Shanghai", "zh_CN");
    // Now is one second past local midnight, so 23:59:59 on the same day still counts as today
    // although it lies ahead: the checks compare local calendar days, not elapsed time.
    DateFormat::setNow(at(2012, 1, 2, 0, 0, 1));
    EXPECT_TRUE(isDateToday(at(2012, 1, 2, 23, 59, 59)));
    EXPECT_FALSE(isDateToday(at(2012, 1, 1, 23, 59, 59)));
    EXPECT_TRUE(isDateYesterday(at(2012, 1, 1, 0, 0)));
    EXPECT_FALSE(isDateYesterday(at(2011, 12, 31, 23, 59, 59)));
    EXPECT_EQ(midnightDate(at(2012, 1, 2, 15, 4)), at(2012, 1, 2, 0, 0));
}

TEST(NSDateHelper, FormatsByPattern) {
    DateFormatScope scope(std::nullopt, "UTC", "en_US_POSIX");
    // A missing pattern gives no result rather than a formatted text.
    EXPECT_FALSE(formattedDateWithFormatString(kDate, std::nullopt));
    EXPECT_EQ(formattedDateWithFormatString(kDate, "yyyy-MM"), "2011-03");
    EXPECT_EQ(formattedDateWithFormatString(kDate, "yyyy-MM-dd HH:mm:ss"), "2011-03-05 14:07:09");
    EXPECT_EQ(formattedDate(kDate), "Sat, 5 Mar at 2:07pm");
    EXPECT_EQ(iso8601Formatted(kDate), "2011-03-05T14:07:09+0000");
}

TEST(NSDateHelper, ParsesServiceDateTexts) {
    DateFormatScope scope(std::nullopt, "UTC", "en_US_POSIX");
    EXPECT_EQ(dateWithISO8601String("2011-03-05T14:07:09Z"), kDate);
    EXPECT_EQ(dateWithISO8601String("2011-03-05T14:07:09 00:00"), kDate);
    EXPECT_EQ(dateWithDateTimeString("2011-03-05 14:07:09"), kDate);
    EXPECT_EQ(dateWithLongDateTimeString("05 Mar 2011 14:07:09"), kDate);
    EXPECT_EQ(dateWithRSSDateString("Sat, 5 Mar 2011 14:07:09 Z"), kDate);
    // 22:07:09 at +0800 is 14:07:09 UTC, the same instant as kDate.
    EXPECT_EQ(dateWithRSSDateString("Sat, 5 Mar 2011 22:07:09 +0800"), kDate);
    EXPECT_EQ(dateWithAltRSSDateString("5 Mar 2011 14:07:09 +0000"), kDate);
    // A date alone parses to midnight UTC: 1299334029 − (14·3600 + 7·60 + 9) = 1299334029 − 50829
    // = 1299283200.
    EXPECT_EQ(dateWithDateString("2011-03-05"), Date{1299283200});
    EXPECT_EQ(dateWithString("05/03/2011", "dd/MM/yyyy"), Date{1299283200});
    // The date-time parser rejects an empty text, a date alone and the ISO form with T.
    for (const char* bad : {"", "2011-03-05", "2011-03-05T14:07:09"}) {
        EXPECT_FALSE(dateWithDateTimeString(bad)) << bad;
    }
    EXPECT_FALSE(dateWithRSSDateString("yesterday"));
}

TEST(NSDateHelper, ExactRelativeEnglishTexts) {
    DateFormatScope scope(kDate, "UTC", "en_US_POSIX");
    // Seconds before kDate, paired with the expected text. Under 10 s, future included, is "just
    // now". Minutes are rounded, so 3570 s (59.5 min) becomes "1 hour ago". Exactly one day is
    // "yesterday". Seven days back, 26 February 2011, falls through to the MM/dd/yy date.
    const std::pair<double, const char*> cases[] = {
        {-30, "just now"},           {9, "just now"},
        {10, "10 seconds ago"},      {59, "59 seconds ago"},
        {60, "1 minute ago"},        {89, "1 minute ago"},
        {90, "2 minutes ago"},       {3569, "59 minutes ago"},
        {3570, "1 hour ago"},        {2 * 3600, "2 hours ago"},
        {23 * 3600, "23 hours ago"}, {86400, "yesterday"},
        {3 * 86400, "3 days ago"},   {7 * 86400, "02/26/11"},
    };
    for (const auto& [ago, expected] : cases) {
        EXPECT_EQ(formattedExactRelativeDate(before(kDate, ago)), expected) << ago;
    }
}

TEST(NSDateHelper, RelativeDayNames) {
    DateFormatScope scope(kDate, "UTC", "en_GB");
    EXPECT_EQ(relativeFormattedDate(kDate), "Today");
    EXPECT_EQ(relativeFormattedDateOnly(before(kDate, 86400)), "Yesterday");
    EXPECT_EQ(relativeFormattedDate(before(kDate, -86400)), "Tomorrow");
    // Three days before Saturday 5 March is Wednesday 2 March, named by its weekday; ten days
    // back, 23 February, gets a full date instead.
    EXPECT_EQ(relativeFormattedDate(before(kDate, 3 * 86400)), "Wednesday");
    EXPECT_EQ(relativeFormattedDate(before(kDate, 10 * 86400)), "23 Feb 2011");
    EXPECT_EQ(relativeLongFormattedDate(before(kDate, 10 * 86400)), "23 February 2011");
    EXPECT_EQ(formattedTime(kDate), "14:07");
    EXPECT_EQ(relativeFormattedDateTime(kDate), "Today, 14:07");
    EXPECT_EQ(relativeFormattedDateTime(before(kDate, 10 * 86400)), "23 Feb 2011, 14:07");
}

TEST(NSDateHelper, PastDatesIncludeNow) {
    DateFormatScope scope(kDate);
    // A date equal to now counts as past.
    EXPECT_TRUE(isPastDate(kDate));
    EXPECT_TRUE(isPastDate(before(kDate, 1)));
    EXPECT_FALSE(isPastDate(before(kDate, -1)));
}
