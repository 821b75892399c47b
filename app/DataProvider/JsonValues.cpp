/*
 * Reads single fields of a JSON dictionary into the types the store's records keep: text stays
 * optional, and numbers fall to 0 when the value is missing or of another kind. int32 narrows
 * through int64, and real checks the range before narrowing to float.
 */
#include "app/DataProvider/JsonValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace jsonvalues {

using foundation::Value;

bool hasNumericForm(const Value& value) {
    return value.isNumber() || value.isString();
}

std::optional<std::string> text(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    if (value.isString() || value.isNumber()) return value.textForm();
    return std::nullopt;
}

std::int64_t int64(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    return hasNumericForm(value) ? value.intValue() : 0;
}

std::int32_t int32(const Value& dictionary, std::string_view key) {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Clamped, not cast: 3000000000 reads as 2147483647, and -3000000000 as -2147483648.
    return static_cast<std::int32_t>(std::clamp(int64(dictionary, key), lowest, highest));
}

float real(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    if (!hasNumericForm(value)) return 0.0f;
    // Converting a double outside float's range is undefined; such a value
    // stands for nothing a record can hold.
    double number = value.doubleValue();
    constexpr double highest = std::numeric_limits<float>::max();
    // NaN and infinities fail isfinite; 1e39 passes it but exceeds float's maximum, so it also
    // gives 0.
    if (!std::isfinite(number) || number > highest || number < -highest) return 0.0f;
    return static_cast<float>(number);
}

}  // namespace jsonvalues
