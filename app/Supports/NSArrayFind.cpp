/*
 * Scans arrays of dictionary values and compares the value at a dotted key path in each element
 * with a wanted value. The boolean variants wrap the flag in a Value and reuse the same matching.
 * map and firstObject are plain helpers over the same Array type.
 */
#include "app/Supports/NSArrayFind.h"

#include <string>

namespace NSArrayFind {

namespace {

// A key path without indexes, looked up through nested dictionaries.
const Value* valueForKeyPath(const Value& element, std::string_view keyPath) {
    // Each segment between dots is looked up in the current dictionary, and a non-dictionary or a
    // missing key at any step gives null. For "user.name" on {user:{name:"a"}}, the first pass
    // reaches the user dictionary and the second returns "a".
    const Value* current = &element;
    std::size_t start = 0;
    while (true) {
        std::size_t end = keyPath.find('.', start);
        // For the last segment end is npos, and substr with npos as the length takes the rest of
        // the path.
        auto key = keyPath.substr(start, end == std::string_view::npos ? end : end - start);
        const auto* dictionary = current->dictionary();
        if (!dictionary) return nullptr;
        current = dictionary->find(key);
        if (!current) return nullptr;
        if (end == std::string_view::npos) return current;
        start = end + 1;
    }
}

bool matches(const Value& element, std::string_view keyPath, const Value& value) {
    const Value* found = valueForKeyPath(element, keyPath);
    if (!found) return false;
    // Two numbers compare as doubles, however each is stored, so an integer 1 matches a real 1.0.
    // Any other pair uses Value's own equality.
    if (found->isNumber() && value.isNumber()) return found->doubleValue() == value.doubleValue();
    return *found == value;
}

}  // namespace

std::optional<Value> findWhereKeyPathEquals(const Array& array, std::string_view keyPath,
                                            const Value& value) {
    // Elements are checked in array order. An empty array or no match gives nullopt.
    for (const auto& element : array) {
        if (matches(element, keyPath, value)) return element;
    }
    return std::nullopt;
}

std::optional<Value> findWhereKeyPathEqualsBoolean(const Array& array, std::string_view keyPath,
                                                   bool flag) {
    return findWhereKeyPathEquals(array, keyPath, Value(flag));
}

Array findAllWhereKeyPathEquals(const Array& array, std::string_view keyPath, const Value& value) {
    Array found;
    for (const auto& element : array) {
        if (matches(element, keyPath, value)) found.push_back(element);
    }
    return found;
}

Array findAllWhereKeyPathEqualsBoolean(const Array& array, std::string_view keyPath, bool flag) {
    return findAllWhereKeyPathEquals(array, keyPath, Value(flag));
}

Array map(const Array& array, const std::function<Value(const Value&)>& function) {
    Array results;
    // The result has exactly one entry per element, so a single reservation is enough.
    results.reserve(array.size());
    for (const auto& element : array) results.push_back(function(element));
    return results;
}

std::optional<Value> firstObject(const Array& array) {
    // Calling front on an empty vector is undefined, so emptiness is checked first.
    if (array.empty()) return std::nullopt;
    return array.front();
}

}  // namespace NSArrayFind
