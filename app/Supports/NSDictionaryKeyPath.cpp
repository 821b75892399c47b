/*
 * Parses a key path into steps, each a key plus indexes, then walks those steps over nested
 * Values. Reading follows dictionaries and arrays and stops at anything missing, null or of the
 * wrong kind. Writing walks a deep copy of the receiver and creates containers where values are
 * null. The copy replaces the receiver only on success. Each failure carries one of four fixed
 * reasons, chosen by the step that failed and the kind of container expected there.
 */
#include "app/Supports/NSDictionaryKeyPath.h"

#include <string>
#include <vector>

#include "app/Supports/NSStringHelper.h"

namespace NSDictionaryKeyPath {

namespace {

using foundation::Value;

constexpr const char* kNotDictionary = "Path item not a dictionary";
constexpr const char* kNotArray = "Path item not an array";
constexpr const char* kLastNotArray = "Last path item is not an array";
constexpr const char* kBeforeLastNotDictionary = "Before-last path item is not a dictionary";

// One path component: a key and the indexes that follow it ("photos[2][0]").
struct Step {
    std::string key;
    std::vector<std::int64_t> indexes;
};

// Empty parts are kept: "a..b" gives "a", "", "b", and an empty text gives one empty part. So
// parse always sees at least one piece per component.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// "user.photos[2][0].url" gives three steps: user; photos with indexes 2 and 0; and url.
std::vector<Step> parse(std::string_view keyPath) {
    std::vector<Step> steps;
    for (auto component : split(keyPath, '.')) {
        auto pieces = split(component, '[');
        Step step{std::string(pieces[0]), {}};
        // An index is the number at the front of its piece: "2]" reads 2.
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            step.indexes.push_back(NSStringHelper::longLongValue(pieces[i]));
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

const Value* element(const Value& array, std::int64_t index) {
    const auto* items = array.array();
    // A negative index, a past-the-end index and a non-array all read as absent. The unsigned cast
    // comes only after negatives are excluded.
    if (!items || index < 0 || static_cast<std::uint64_t>(index) >= items->size()) return nullptr;
    return &(*items)[static_cast<std::size_t>(index)];
}

Value* arrayElement(Value& array, std::int64_t index) {
    auto* items = array.array();
    if (!items || index < 0) return nullptr;
    if (static_cast<std::uint64_t>(index) >= items->size()) {
        // Writing past the end grows the array: index 3 on a two-element array adds default Values
        // at 2 and 3.
        items->resize(static_cast<std::size_t>(index) + 1);
    }
    return &(*items)[static_cast<std::size_t>(index)];
}

// Containers along the path are made where nothing (or null) is; a step
// finding something of the wrong kind fails with the reason for that step.
foundation::Result<void> store(Value& root, const std::vector<Step>& steps, const Value& object) {
    using R = foundation::Result<void>;
    Value* current = &root;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const Step& step = steps[s];
        bool last = s + 1 == steps.size();
        auto* dictionary = current->dictionary();
        // Each step needs a dictionary to take its key. At the last step the reason names the
        // before-last item, because that item holds the final key.
        if (!dictionary) return R::failure(last ? kBeforeLastNotDictionary : kNotDictionary);
        // A last step without indexes stores straight under its key, replacing whatever was there.
        if (last && step.indexes.empty()) {
            dictionary->set(step.key, object);
            return R::success();
        }
        // The slot under the key is taken for writing. If it holds null, it becomes an array or a
        // dictionary below.
        current = &(*dictionary)[step.key];
        for (std::size_t i = 0; i < step.indexes.size(); ++i) {
            bool lastIndex = last && i + 1 == step.indexes.size();
            // Only null is turned into an array. Any other non-array value makes arrayElement
            // return null, and the step fails.
            if (current->isNull()) *current = foundation::Array{};
            Value* slot = arrayElement(*current, step.indexes[i]);
            if (!slot) return R::failure(lastIndex ? kLastNotArray : kNotArray);
            if (lastIndex) {
                *slot = object;
                return R::success();
            }
            current = slot;
        }
        // After the indexes, a null slot becomes a dictionary so the next step has somewhere to
        // put its key. A last step with indexes has already returned inside the loop.
        if (current->isNull()) *current = foundation::Dictionary{};
    }
    return R::success();
}

}  // namespace

std::optional<Value> objectForKeyPath(const Value& receiver, std::string_view keyPath) {
    const Value* current = &receiver;
    for (const Step& step : parse(keyPath)) {
        // Null in the middle of the path ends the lookup, just like a missing key.
        if (current->isNull()) return std::nullopt;
        const auto* dictionary = current->dictionary();
        if (!dictionary) return std::nullopt;
        current = dictionary->find(step.key);
        if (!current) return std::nullopt;
        for (std::int64_t index : step.indexes) {
            current = element(*current, index);
            if (!current) return std::nullopt;
        }
    }
    // A null found at the end is reported as absent, so a caller cannot tell a stored null from a
    // missing key.
    if (current->isNull()) return std::nullopt;
    return *current;
}

foundation::Result<void> setObject(foundation::Dictionary& receiver, const Value& object,
                                   std::string_view keyPath) {
    // Work on a copy so that a failure half-way leaves the receiver untouched.
    Value root = Value(receiver).deepCopy();
    auto result = store(root, parse(keyPath), object);
    // The copy's dictionary is written back over the receiver only when every step succeeded.
    if (result) receiver = *root.dictionary();
    return result;
}

}  // namespace NSDictionaryKeyPath
