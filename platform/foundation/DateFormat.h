#pragma once
// Dates as text, by Unicode (ICU) patterns. The locale, the time zone and
// "now" are process-wide settings so that tests can fix them; by default
// they are the system's.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/Value.h"

namespace foundation {

class DateFormat {
  public:
    // Empty fields mean the current setting; empty AM/PM symbols keep the locale's.
    struct Options {
        std::string locale;
        std::string timeZone;
        std::string amSymbol;
        std::string pmSymbol;

        static Options inTimeZone(std::string id) {
            Options options;
            options.timeZone = std::move(id);
            return options;
        }
        static Options withDayPeriods(std::string am, std::string pm) {
            Options options;
            options.amSymbol = std::move(am);
            options.pmSymbol = std::move(pm);
            return options;
        }
    };

    enum class Style { None, Short, Medium, Long, Full };

    static std::string format(Date date, std::string_view pattern, const Options& options = {});
    // The whole text must match the pattern; out-of-range fields are refused.
    static std::optional<Date> parse(std::string_view text, std::string_view pattern,
                                     const Options& options = {});

    // The locale's own date and time styles.
    static std::string formatStyle(Date date, Style dateStyle, Style timeStyle,
                                   const Options& options = {});
    static std::optional<Date> parseStyle(std::string_view text, Style dateStyle, Style timeStyle,
                                          const Options& options = {});

    // The present moment: the fixed one when set, else the system clock.
    static Date now();
    static void setNow(std::optional<Date> fixed);

    // Olson identifiers ("Asia/Shanghai", "UTC"); an empty one goes back to
    // the system's zone.
    static std::string timeZone();
    static void setTimeZone(const std::string& id);

    // ICU locale identifiers ("zh_CN", "en_US_POSIX"); empty goes back to the system's.
    static std::string locale();
    static void setLocale(const std::string& id);

    // The raw settings (empty meaning the system's), to save and restore them.
    struct Settings {
        std::optional<Date> now;
        std::string timeZone;
        std::string locale;
    };
    static Settings settings();
    static void setSettings(const Settings& settings);
};

// Fixes now, the time zone and the locale for the life of the scope (tests).
class DateFormatScope {
  public:
    explicit DateFormatScope(std::optional<Date> now, const std::string& timeZone = "UTC",
                             const std::string& locale = "en_US_POSIX");
    ~DateFormatScope();
    DateFormatScope(const DateFormatScope&) = delete;
    DateFormatScope& operator=(const DateFormatScope&) = delete;

  private:
    DateFormat::Settings previous_;
};

}  // namespace foundation
