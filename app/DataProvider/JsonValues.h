#pragma once
// How the store's records read the values of a JSON reply. Missing keys,
// JSON null and values of a kind that cannot stand for the field are absent
// (text) or 0 (numbers), so that no record ever carries "(null)" or "<null>".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

namespace jsonvalues {

// Text stays as it is; a number or a boolean gives its text form ("1234",
// "4.5"); anything else is absent.
std::optional<std::string> text(const foundation::Value& dictionary, std::string_view key);

// The integer value of a number or of text read as a number, kept within 32
// bits; 0 for anything else.
std::int32_t int32(const foundation::Value& dictionary, std::string_view key);
// The same without narrowing.
std::int64_t int64(const foundation::Value& dictionary, std::string_view key);

// The numeric value of a number or of text; 0 for anything else, and for a
// value beyond float's range.
float real(const foundation::Value& dictionary, std::string_view key);

// The value can be read as a number (a number, or text).
bool hasNumericForm(const foundation::Value& value);

}  // namespace jsonvalues
