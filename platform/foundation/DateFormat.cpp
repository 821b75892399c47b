/*
 * Formats and parses dates with ICU and keeps the process-wide now, time zone and locale behind
 * one mutex. Each format or parse call builds a new ICU formatter from a pattern or from date and
 * time styles, sets it up through configure with the options' or the current zone and locale, uses
 * it once and drops it, so settings changes apply to the next call. Getters read the stored value
 * under the lock and fall back to the system's after releasing it. DateFormatScope saves the whole
 * settings on construction and writes them back on destruction.
 */
#include "platform/foundation/DateFormat.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace foundation {

namespace {

std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Empty strings and an empty now in here mean the system's value; read and written only under
// settingsMutex.
DateFormat::Settings& storedSettings() {
    static DateFormat::Settings settings;
    return settings;
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string systemTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    // Falls back to UTC when ICU cannot detect a host zone.
    return zone ? toUtf8(zone->getID(id)) : std::string("UTC");
}

icu::Locale localeFor(const DateFormat::Options& options) {
    // An options locale wins over the process setting, which in turn falls back to the system's.
    std::string id = options.locale.empty() ? DateFormat::locale() : options.locale;
    return icu::Locale::createCanonical(id.c_str());
}

icu::TimeZone* zoneFor(const DateFormat::Options& options) {
    std::string id = options.timeZone.empty() ? DateFormat::timeZone() : options.timeZone;
    return icu::TimeZone::createTimeZone(fromUtf8(id));
}

// Every formatter is set up the same way whether made from a pattern or a style.
void configure(icu::DateFormat& formatter, const DateFormat::Options& options) {
    // The formatter adopts and later deletes the zone that zoneFor creates.
    formatter.adoptTimeZone(zoneFor(options));
    // Non-lenient parsing refuses fields out of range, such as hour 25, instead of rolling them
    // over.
    formatter.setLenient(false);
    if (options.amSymbol.empty() && options.pmSymbol.empty()) return;
    // Only pattern-based formatters get replaced AM/PM symbols here; others keep the locale's.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(&formatter);
    if (!simple) return;
    icu::DateFormatSymbols symbols(*simple->getDateFormatSymbols());
    int32_t count = 0;
    const icu::UnicodeString* current = symbols.getAmPmStrings(count);
    // Starts from the locale's two symbols so that overriding just one keeps the other; a symbol
    // the locale lacks becomes empty.
    icu::UnicodeString amPm[2] = {count > 0 ? current[0] : icu::UnicodeString(),
                                  count > 1 ? current[1] : icu::UnicodeString()};
    if (!options.amSymbol.empty()) amPm[0] = fromUtf8(options.amSymbol);
    if (!options.pmSymbol.empty()) amPm[1] = fromUtf8(options.pmSymbol);
    symbols.setAmPmStrings(amPm, 2);
    simple->setDateFormatSymbols(symbols);
}

std::unique_ptr<icu::DateFormat> patternFormatter(std::string_view pattern,
                                                  const DateFormat::Options& options) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatter =
        std::make_unique<icu::SimpleDateFormat>(fromUtf8(pattern), localeFor(options), status);
    // A bad pattern yields no formatter, which formatWith turns into empty text and parseWith into
    // nothing.
    if (U_FAILURE(status)) return nullptr;
    configure(*formatter, options);
    return formatter;
}

icu::DateFormat::EStyle icuStyle(DateFormat::Style style) {
    switch (style) {
        case DateFormat::Style::Short:
            return icu::DateFormat::kShort;
        case DateFormat::Style::Medium:
            return icu::DateFormat::kMedium;
        case DateFormat::Style::Long:
            return icu::DateFormat::kLong;
        case DateFormat::Style::Full:
            return icu::DateFormat::kFull;
        case DateFormat::Style::None:
            break;
    }
    // None maps to kNone, which leaves that half out: date None with time Short prints only the
    // time.
    return icu::DateFormat::kNone;
}

std::unique_ptr<icu::DateFormat> styleFormatter(DateFormat::Style dateStyle,
                                                DateFormat::Style timeStyle,
                                                const DateFormat::Options& options) {
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(
        icuStyle(dateStyle), icuStyle(timeStyle), localeFor(options)));
    // A null formatter from ICU is passed on and treated as failure by formatWith and parseWith.
    if (formatter) configure(*formatter, options);
    return formatter;
}

UDate toUDate(Date date) {
    return date.secondsSince1970 * 1000.0;
}

std::string formatWith(const icu::DateFormat* formatter, Date date) {
    if (!formatter) return {};
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return toUtf8(text);
}

std::optional<Date> parseWith(const icu::DateFormat* formatter, std::string_view text) {
    if (!formatter || text.empty()) return std::nullopt;
    icu::UnicodeString input = fromUtf8(text);
    icu::ParsePosition position(0);
    UDate parsed = formatter->parse(input, position);
    // Parsing must consume the whole input: with pattern yyyy-MM-dd, ten valid characters followed
    // by an extra x stop at index 10 of 11 and give nothing.
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return Date{parsed / 1000.0};
}

}  // namespace

std::string DateFormat::format(Date date, std::string_view pattern, const Options& options) {
    return formatWith(patternFormatter(pattern, options).get(), date);
}

std::optional<Date> DateFormat::parse(std::string_view text, std::string_view pattern,
                                      const Options& options) {
    return parseWith(patternFormatter(pattern, options).get(), text);
}

std::string DateFormat::formatStyle(Date date, Style dateStyle, Style timeStyle,
                                    const Options& options) {
    return formatWith(styleFormatter(dateStyle, timeStyle, options).get(), date);
}

std::optional<Date> DateFormat::parseStyle(std::string_view text, Style dateStyle, Style timeStyle,
                                           const Options& options) {
    return parseWith(styleFormatter(dateStyle, timeStyle, options).get(), text);
}

Date DateFormat::now() {
    {
        // The lock covers only reading the fixed value; the system clock is read outside it.
        std::lock_guard lock(settingsMutex());
        if (storedSettings().now) return *storedSettings().now;
    }
    // Wall-clock time since 1970, unlike SystemClock's steady time with its arbitrary zero.
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date{std::chrono::duration<double>(since).count()};
}

void DateFormat::setNow(std::optional<Date> fixed) {
    std::lock_guard lock(settingsMutex());
    storedSettings().now = fixed;
}

std::string DateFormat::timeZone() {
    {
        std::lock_guard lock(settingsMutex());
        if (!storedSettings().timeZone.empty()) return storedSettings().timeZone;
    }
    return systemTimeZone();
}

void DateFormat::setTimeZone(const std::string& id) {
    std::lock_guard lock(settingsMutex());
    storedSettings().timeZone = id;
}

std::string DateFormat::locale() {
    {
        std::lock_guard lock(settingsMutex());
        if (!storedSettings().locale.empty()) return storedSettings().locale;
    }
    return icu::Locale::getDefault().getName();
}

void DateFormat::setLocale(const std::string& id) {
    std::lock_guard lock(settingsMutex());
    storedSettings().locale = id;
}

DateFormat::Settings DateFormat::settings() {
    std::lock_guard lock(settingsMutex());
    return storedSettings();
}

void DateFormat::setSettings(const Settings& settings) {
    std::lock_guard lock(settingsMutex());
    storedSettings() = settings;
}

// The previous settings are captured before the new ones are written, so the destructor restores
// exactly what was there, and nested scopes unwind in reverse order.
DateFormatScope::DateFormatScope(std::optional<Date> now, const std::string& timeZone,
                                 const std::string& locale)
    : previous_(DateFormat::settings()) {
    // Sets all three at once, so an empty time zone or locale passed here falls back to the
    // system's.
    DateFormat::setSettings({now, timeZone, locale});
}

DateFormatScope::~DateFormatScope() {
    DateFormat::setSettings(previous_);
}

}  // namespace foundation
