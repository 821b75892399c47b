/*
 * Formats a date by an optional pattern through foundation::DateFormat, without the day-period
 * symbols NSDateHelper passes; no pattern gives nothing.
 */
#include "app/Supports/NSDateUVABase.h"

#include "platform/foundation/DateFormat.h"

namespace NSDateUVABase {

std::optional<std::string> stringWithDateFormat(foundation::Date date,
                                                std::optional<std::string_view> pattern) {
    if (!pattern) return std::nullopt;
    return foundation::DateFormat::format(date, *pattern);
}

}  // namespace NSDateUVABase
