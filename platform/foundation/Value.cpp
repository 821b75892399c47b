/*
 * Implements the dynamic Value and its insertion-ordered Dictionary. A Value is a variant whose
 * containers sit behind shared pointers: copying a Value shares them, the mutable array() and
 * dictionary() accessors copy a shared container before handing it out, and deepCopy removes all
 * sharing at once. Dictionary is a vector of key-value pairs searched linearly, which keeps
 * enumeration order at the cost of linear lookups. The helpers at the top give the conversions
 * their rules: text is read leniently, numbers out of range clamp, and text that cannot be read
 * gives 0 or false.
 */
#include "platform/foundation/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace foundation {

namespace {

// Returned by reference from get, operator[], at and null(), so a lookup that finds nothing still
// returns a reference that lives on.
const Value kNull;

// Reads a number at the start of text like a string scanner: leading blanks,
// an optional sign, digits with an optional fraction and exponent.
double scanDouble(const std::string& s) {
    // strtod skips blanks itself; a result that is not finite, e.g. from "1e999" or "nan", becomes
    // 0 like text that cannot be read.
    const char* p = s.c_str();
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* end = nullptr;
    double d = std::strtod(p, &end);
    if (end == p || !std::isfinite(d)) return 0;
    return d;
}

std::int64_t scanInt(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::uint64_t value = 0;
    bool overflow = false;
    // Reading stops at the first non-digit, so "12abc" gives 12 and "abc" gives 0.
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        std::uint64_t digit = static_cast<std::uint64_t>(s[i] - '0');
        // value * 10 + digit would overflow 64 bits exactly when value > (UINT64_MAX - digit) /
        // 10, so the check comes before the multiplication.
        if (value > (UINT64_MAX - digit) / 10) {
            overflow = true;
            break;
        }
        value = value * 10 + digit;
    }
    // Out of range clamps, as the platform's scanners do.
    if (negative) {
        if (overflow || value > static_cast<std::uint64_t>(INT64_MAX) + 1) return INT64_MIN;
        // Unsigned wraparound of 0 - value gives the negative value; for INT64_MAX + 1 it gives
        // INT64_MIN.
        return static_cast<std::int64_t>(0 - value);
    }
    if (overflow || value > static_cast<std::uint64_t>(INT64_MAX)) return INT64_MAX;
    return static_cast<std::int64_t>(value);
}

// Looks past blanks, one sign and leading zeros at one character only: "YES", "true", "007" and
// "-5" read as true, while "0", "no", "0.5" and "" read as false.
bool textIsTrue(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string realText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    // The bound keeps the cast inside the long long range, and whole numbers print as plain
    // digits, e.g. 3.0 gives "3".
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<long long>(d));
    }
    // Shortest representation that reads back to the same double.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) {
        // 17 significant digits are enough for any double to read back unchanged.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }
    return std::string(buf, end);
}

}  // namespace

// ---- Dictionary ----

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    // Goes through set, so a key repeated in the list keeps its first position and takes its last
    // value: {"a", 1}, {"a", 2} gives a single entry a = 2.
    for (const auto& e : entries) set(e.first, e.second);
}

const Value* Dictionary::find(std::string_view key) const {
    // Keys are unique because set and operator[] both look a key up before appending one, so the
    // first match is the only match.
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Value* Dictionary::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

const Value& Dictionary::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : kNull;
}

void Dictionary::set(std::string key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

bool Dictionary::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Erasing shifts the later entries down, so the order of the other keys is kept.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

Value& Dictionary::operator[](std::string_view key) {
    if (Value* v = find(key)) return *v;
    // The returned reference points into entries_; a later insertion can reallocate the vector and
    // invalidate it.
    entries_.emplace_back(std::string(key), Value());
    return entries_.back().second;
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

bool operator==(const Dictionary& a, const Dictionary& b) {
    // Equal as dictionaries: same keys and values, whatever the order.
    if (a.size() != b.size()) return false;
    // With unique keys, equal sizes plus every key of a found in b with an equal value is enough
    // for equality.
    for (const auto& e : a.entries_) {
        const Value* other = b.find(e.first);
        if (!other || !(*other == e.second)) return false;
    }
    return true;
}

// ---- Value ----

Value::Type Value::type() const {
    // The cases follow the order of the alternatives in Storage; index 8, the dictionary pointer,
    // falls to default.
    switch (v_.index()) {
        case 0: return Type::Null;
        case 1: return Type::Bool;
        case 2: return Type::Integer;
        case 3: return Type::Real;
        case 4: return Type::String;
        case 5: return Type::Data;
        case 6: return Type::Date;
        case 7: return Type::Array;
        default: return Type::Dictionary;
    }
}

const std::string* Value::string() const { return std::get_if<std::string>(&v_); }

const Array* Value::array() const {
    auto p = std::get_if<std::shared_ptr<Array>>(&v_);
    return p ? p->get() : nullptr;
}

Array* Value::array() {
    auto p = std::get_if<std::shared_ptr<Array>>(&v_);
    if (!p) return nullptr;
    // Copy-on-write: while another Value shares this array it is copied first, so writes through
    // the returned pointer do not show in the other copies. The copy is shallow, so nested
    // containers stay shared until they too are reached through a mutable accessor.
    if (p->use_count() > 1) *p = std::make_shared<Array>(**p);
    return p->get();
}

const Dictionary* Value::dictionary() const {
    auto p = std::get_if<std::shared_ptr<Dictionary>>(&v_);
    return p ? p->get() : nullptr;
}

Dictionary* Value::dictionary() {
    auto p = std::get_if<std::shared_ptr<Dictionary>>(&v_);
    if (!p) return nullptr;
    if (p->use_count() > 1) *p = std::make_shared<Dictionary>(**p);
    return p->get();
}

const Data* Value::data() const { return std::get_if<Data>(&v_); }

std::optional<Date> Value::date() const {
    if (auto d = std::get_if<Date>(&v_)) return *d;
    return std::nullopt;
}

std::optional<bool> Value::boolean() const {
    if (auto b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::int64_t Value::intValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return std::get<std::int64_t>(v_);
        case Type::Real: {
            double d = std::get<double>(v_);
            if (!std::isfinite(d)) return 0;
            // Reals at or beyond the int64 limits clamp to those limits before the cast, since
            // casting an out-of-range double is undefined; other reals truncate toward zero, so
            // -2.7 gives -2.
            if (d >= 9.2233720368547758e18) return INT64_MAX;
            if (d <= -9.2233720368547758e18) return INT64_MIN;
            return static_cast<std::int64_t>(d);
        }
        // scanInt stops at the decimal point, so "3.9" gives 3 and " -12kg" gives -12.
        case Type::String: return scanInt(std::get<std::string>(v_));
        default: return 0;
    }
}

double Value::doubleValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Real: return std::get<double>(v_);
        case Type::String: return scanDouble(std::get<std::string>(v_));
        default: return 0;
    }
}

bool Value::boolValue() const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Integer: return std::get<std::int64_t>(v_) != 0;
        case Type::Real: return std::get<double>(v_) != 0;
        case Type::String: return textIsTrue(std::get<std::string>(v_));
        default: return false;
    }
}

std::string Value::textForm() const {
    switch (type()) {
        case Type::Null: return "<null>";
        case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
        case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
        case Type::Real: return realText(std::get<double>(v_));
        case Type::String: return std::get<std::string>(v_);
        case Type::Data: {
            static const char* hex = "0123456789abcdef";
            std::string out = "<";
            const auto& b = std::get<Data>(v_).bytes;
            for (std::size_t i = 0; i < b.size(); ++i) {
                // A space after every 4 bytes: the bytes 01 02 03 04 05 give "<01020304 05>".
                if (i && i % 4 == 0) out += ' ';
                out += hex[b[i] >> 4];
                out += hex[b[i] & 15];
            }
            return out + ">";
        }
        case Type::Date: return realText(std::get<Date>(v_).secondsSince1970);
        case Type::Array: {
            std::string out = "(";
            const auto& a = *array();
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i) out += ", ";
                out += a[i].textForm();
            }
            return out + ")";
        }
        case Type::Dictionary: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, v] : *dictionary()) {
                if (!first) out += "; ";
                first = false;
                out += k + " = " + v.textForm();
            }
            return out + "}";
        }
    }
    // Reached only for a Type outside the enumerators handled above.
    return {};
}

const Value& Value::operator[](std::string_view key) const {
    const Dictionary* d = dictionary();
    return d ? d->get(key) : kNull;
}

const Value& Value::at(std::size_t index) const {
    const Array* a = array();
    return (a && index < a->size()) ? (*a)[index] : kNull;
}

// Recurses into every nested container; scalar values are returned as they are.
Value Value::deepCopy() const {
    if (const Array* a = array()) {
        Array copy;
        copy.reserve(a->size());
        for (const auto& v : *a) copy.push_back(v.deepCopy());
        return Value(std::move(copy));
    }
    if (const Dictionary* d = dictionary()) {
        Dictionary copy;
        for (const auto& [k, v] : *d) copy.set(k, v.deepCopy());
        return Value(std::move(copy));
    }
    return *this;
}

bool operator==(const Value& a, const Value& b) {
    using T = Value::Type;
    T ta = a.type(), tb = b.type();
    // Numbers compare by value across integer and real, as number objects do.
    if ((ta == T::Integer || ta == T::Real) && (tb == T::Integer || tb == T::Real)) {
        if (ta == T::Integer && tb == T::Integer) return a.intValue() == b.intValue();
        return a.doubleValue() == b.doubleValue();
    }
    if (ta != tb) return false;
    switch (ta) {
        case T::Null: return true;
        // The types are equal here, so each typed accessor finds its value on both sides.
        case T::Bool: return *a.boolean() == *b.boolean();
        case T::String: return *a.string() == *b.string();
        case T::Data: return *a.data() == *b.data();
        case T::Date: return *a.date() == *b.date();
        // Vector equality compares the elements pairwise with this same operator, recursing into
        // nested containers.
        case T::Array: return *a.array() == *b.array();
        case T::Dictionary: return *a.dictionary() == *b.dictionary();
        default: return false;
    }
}

const Value& Value::null() { return kNull; }

}  // namespace foundation
