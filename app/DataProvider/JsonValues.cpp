#include "app/DataProvider/JsonValues.h"

#include <algorithm>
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
    return static_cast<std::int32_t>(std::clamp(int64(dictionary, key), lowest, highest));
}

float real(const Value& dictionary, std::string_view key) {
    const Value& value = dictionary[key];
    return hasNumericForm(value) ? static_cast<float>(value.doubleValue()) : 0.0f;
}

}  // namespace jsonvalues
