#pragma once
// Searches in arrays of dictionaries by key path ("user.name").

#include <functional>
#include <optional>
#include <string_view>

#include "platform/foundation/Value.h"

namespace NSArrayFind {

using foundation::Array;
using foundation::Value;

// The first element whose value at the key path equals the given value
// (numbers and flags compare by value: true equals 1); nothing if none.
std::optional<Value> findWhereKeyPathEquals(const Array& array, std::string_view keyPath,
                                            const Value& value);
std::optional<Value> findWhereKeyPathEqualsBoolean(const Array& array, std::string_view keyPath,
                                                   bool flag);
// Every such element, in order.
Array findAllWhereKeyPathEquals(const Array& array, std::string_view keyPath, const Value& value);
Array findAllWhereKeyPathEqualsBoolean(const Array& array, std::string_view keyPath, bool flag);

// The results of the function applied to each element, in order.
Array map(const Array& array, const std::function<Value(const Value&)>& function);

std::optional<Value> firstObject(const Array& array);

}  // namespace NSArrayFind
