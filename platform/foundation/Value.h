#pragma once
// A dynamic value: what JSON replies, property lists, keyed archives,
// notification user information and request parameters are made of.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace foundation {

class Value;

using Bytes = std::vector<std::uint8_t>;

// A point in time: seconds since 1 January 1970 UTC.
struct Date {
    // Where property lists and keyed archives count their dates from:
    // 1 January 2001 UTC.
    static constexpr double kReferenceSince1970 = 978307200.0;

    double secondsSince1970 = 0;
    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

// Binary data (distinct from text).
struct Data {
    Bytes bytes;
    friend bool operator==(const Data&, const Data&) = default;
};

using Array = std::vector<Value>;

// A dictionary that keeps the order in which keys were first inserted
// (JSON replies and form parameters are enumerated in that order).
class Dictionary {
  public:
    using Entry = std::pair<std::string, Value>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);

    // Defined below Value: the entries' type is complete only there.
    bool empty() const;
    std::size_t size() const;

    // Null when absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The value, or the null value when absent.
    const Value& get(std::string_view key) const;

    // Replaces in place (keeping the key's position) or appends.
    void set(std::string key, Value value);
    bool erase(std::string_view key);
    void clear();

    Value& operator[](std::string_view key);  // inserts null when absent

    std::vector<std::string> keys() const;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

    friend bool operator==(const Dictionary& a, const Dictionary& b);

  private:
    std::vector<Entry> entries_;
};

class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(foundation::Data d) : v_(std::move(d)) {}
    Value(foundation::Date d) : v_(d) {}
    Value(foundation::Array a) : v_(std::make_shared<foundation::Array>(std::move(a))) {}
    Value(foundation::Dictionary d) : v_(std::make_shared<foundation::Dictionary>(std::move(d))) {}

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal() || isBool(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Typed access; nullptr when the value is of another type.
    const std::string* string() const;
    const foundation::Array* array() const;
    foundation::Array* array();
    const foundation::Dictionary* dictionary() const;
    foundation::Dictionary* dictionary();
    const foundation::Data* data() const;
    std::optional<foundation::Date> date() const;
    std::optional<bool> boolean() const;  // only for Bool

    // Number rules: numbers convert to each other; text is read as a number
    // the way the platform's string scanners do (leading blanks, an optional
    // sign, digits; anything else gives 0). Other types give 0.
    std::int64_t intValue() const;
    double doubleValue() const;
    // Bool, a non-zero number, or text read as a true flag ("YES", "true", "1"...).
    bool boolValue() const;

    // The text form: what the value's description would be. Text is itself,
    // integers their decimal digits, reals the shortest form that reads back
    // ("4.5", "3"), booleans "1"/"0", null "<null>". Containers and data
    // give a compact description.
    std::string textForm() const;

    // Convenience lookups for dictionaries; null value when not a dictionary
    // or the key is absent.
    const Value& operator[](std::string_view key) const;
    const Value& at(std::size_t index) const;  // null when out of range or not an array

    // Deep copy (containers are shared between copies until detached).
    Value deepCopy() const;

    friend bool operator==(const Value& a, const Value& b);

    static const Value& null();

  private:
    // Containers are held by shared pointer so that copying a value is
    // cheap; mutation through array()/dictionary() detaches first.
    using Storage =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, foundation::Data,
                     foundation::Date, std::shared_ptr<foundation::Array>,
                     std::shared_ptr<foundation::Dictionary>>;
    Storage v_;
};

inline bool Dictionary::empty() const {
    return entries_.empty();
}

inline std::size_t Dictionary::size() const {
    return entries_.size();
}

inline void Dictionary::clear() {
    entries_.clear();
}

}  // namespace foundation
