#pragma once
// Calendar arithmetic in the current time zone and locale of DateFormat.

#include <optional>

#include "platform/foundation/Value.h"

namespace foundation {

struct DateComponents {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 Sunday to 7 Saturday
};

class Calendar {
  public:
    static DateComponents components(Date date);
    // Nothing for fields the calendar refuses (month 13, 30 February).
    static std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0,
                                    int second = 0);
    // The start of the date's local day.
    static Date startOfDay(Date date);
};

}  // namespace foundation
