/*
 * Tests DateFormat and Calendar under DateFormatScope, which sets the current date, time zone and
 * locale for its lifetime and restores the earlier settings when it ends. Formatting follows the
 * zone in effect unless an option names another zone or other day-period symbols. Parsing accepts
 * only a text that the whole pattern matches. Calendar components and start of day are computed in
 * the zone in effect, including on a day shortened by daylight saving.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormat.h"

using namespace foundation;

namespace {

// 2011-03-05 14:07:09 UTC.
const Date kDate{1299334029};

}  // namespace

TEST(DateFormat, FormatsByPatternInTheZoneInEffect) {
    DateFormatScope scope(std::nullopt, "Asia/Shanghai", "zh_CN");
    // kDate is 14:07:09 UTC; Shanghai is eight hours ahead, so 22:07:09.
    EXPECT_EQ(DateFormat::format(kDate, "yyyy-MM-dd HH:mm:ss"), "2011-03-05 22:07:09");
    EXPECT_EQ(DateFormat::format(kDate, "今天 H:mm"), "今天 22:07");
    EXPECT_EQ(DateFormat::format(kDate, "M月d日"), "3月5日");
    EXPECT_EQ(DateFormat::format(kDate, "yyyy-MM", DateFormat::Options::inTimeZone("UTC")),
              "2011-03");
    // New York is five hours behind UTC on that date, so 14:07 becomes 09:07.
    EXPECT_EQ(
        DateFormat::format(kDate, "HH:mm", DateFormat::Options::inTimeZone("America/New_York")),
        "09:07");
}

TEST(DateFormat, AmPmSymbolsCanBeReplaced) {
    DateFormatScope scope(std::nullopt, "UTC", "en_US_POSIX");
    // The quoted 'at' is literal text; 14:07 UTC in 12-hour form is 2:07PM.
    EXPECT_EQ(DateFormat::format(kDate, "EEE, d MMM 'at' h:mma"), "Sat, 5 Mar at 2:07PM");
    EXPECT_EQ(DateFormat::format(kDate, "h:mma", DateFormat::Options::withDayPeriods("am", "pm")),
              "2:07pm");
}

TEST(DateFormat, ParsesWholeTextsOnly) {
    DateFormatScope scope(std::nullopt, "Asia/Shanghai");
    EXPECT_EQ(DateFormat::parse("2011-03-05 22:07:09", "yyyy-MM-dd HH:mm:ss"), kDate);
    // The X designator Z makes the text UTC, overriding the Shanghai zone, and the result is still
    // kDate.
    EXPECT_EQ(DateFormat::parse("2011-03-05T14:07:09Z", "yyyy-MM-dd'T'HH:mm:ssX"), kDate);
    for (const char* bad :
         {"", "2011-03-05", "2011-03-05 22:07:09 extra", "2011-13-05 22:07:09", "garbage"}) {
        // Each of these fails: an empty text, a missing time, trailing text, month 13, and no
        // digits at all.
        EXPECT_FALSE(DateFormat::parse(bad, "yyyy-MM-dd HH:mm:ss")) << bad;
    }
}

TEST(DateFormat, NowAndZoneAreInjectableAndRestored) {
    auto before = DateFormat::settings();
    {
        DateFormatScope scope(kDate, "Europe/Paris", "fr_FR");
        EXPECT_EQ(DateFormat::now(), kDate);
        EXPECT_EQ(DateFormat::timeZone(), "Europe/Paris");
        EXPECT_EQ(DateFormat::locale(), "fr_FR");
    }
    // Leaving the scope restores the injected date and zone.
    EXPECT_EQ(DateFormat::settings().now, before.now);
    EXPECT_EQ(DateFormat::settings().timeZone, before.timeZone);
    EXPECT_FALSE(DateFormat::timeZone().empty());
}

TEST(DateFormat, StylesFollowTheLocale) {
    DateFormatScope scope(std::nullopt, "UTC", "en_US");
    std::string medium =
        DateFormat::formatStyle(kDate, DateFormat::Style::Medium, DateFormat::Style::None);
    EXPECT_EQ(medium, "Mar 5, 2011");
    // The medium style carries no time, so parsing it back gives midnight UTC of that day: kDate
    // minus 14:07:09 is 1299283200.
    EXPECT_EQ(DateFormat::parseStyle(medium, DateFormat::Style::Medium, DateFormat::Style::None),
              Date{1299283200});
}

TEST(Calendar, ComponentsAndMidnightInTheZoneInEffect) {
    DateFormatScope scope(std::nullopt, "Asia/Shanghai", "zh_CN");
    auto parts = Calendar::components(kDate);
    EXPECT_EQ(parts.year, 2011);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 5);
    EXPECT_EQ(parts.hour, 22);
    // Sunday counts as 1, so Saturday 5 March is 7.
    EXPECT_EQ(parts.weekday, 7);
    Date midnight = Calendar::startOfDay(kDate);
    // Shanghai midnight is kDate minus 22:07:09 of local time, which is 79629 seconds: 1299334029
    // - 79629 = 1299254400.
    EXPECT_EQ(midnight, Date{1299254400});  // 2011-03-05 00:00 +08:00
    EXPECT_EQ(Calendar::date(2011, 3, 5), midnight);
    EXPECT_FALSE(Calendar::date(2011, 2, 30));
    EXPECT_FALSE(Calendar::date(2011, 13, 1));
}

TEST(Calendar, MidnightOnADaylightSavingDay) {
    DateFormatScope scope(std::nullopt, "Europe/Berlin", "de_DE");
    // 2011-03-27 was 23 hours long in Berlin; noon is 11 hours after midnight.
    Date noon{1301220000};
    // Local noon is 10:00 UTC after the switch to summer time, but midnight was 23:00 UTC the day
    // before, under winter time; subtracting twelve hours from noon would land an hour too early.
    EXPECT_EQ(Calendar::startOfDay(noon), Date{1301180400});
}
