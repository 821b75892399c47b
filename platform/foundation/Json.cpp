/*
 * Converts between JSON text and Value. Parsing feeds nlohmann's SAX events into ValueBuilder,
 * which assembles Values on a stack of open containers while counting values and depth. Lenient
 * mode first passes the text through repairUtf8 and replaceLoneSurrogateEscapes, because the
 * parser refuses both kinds of input. Writing walks a Value recursively into one output string,
 * repairing strings on the way. Any node that JSON has no spelling for fails the whole write.
 */
#include "platform/foundation/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace foundation::json {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at text[i], or, when it is
// ill-formed, 0 and in `bad` the length of its maximal ill-formed subpart
// (so that each such subpart becomes one U+FFFD, as Unicode recommends).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i, std::size_t& bad) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    // bad starts at 1, so a lead byte that cannot start a sequence, or a first continuation byte
    // out of range, is replaced on its own.
    bad = 1;
    if (c < 0x80) return 1;
    std::size_t need;
    // Only the first continuation byte gets a narrowed range, because lo and hi are reset after
    // it; the narrowings exclude overlong forms and code points above the Unicode range.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no encoded surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        // 0x80 to 0xC1 (continuation bytes and overlong two-byte leads) and 0xF5 to 0xFF never
        // start a sequence.
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        // For example, "\xE2\x82" at the end of the text accepts 0x82 and sets bad to 2, then
        // stops here, so both bytes become a single replacement.
        if (i + k >= text.size()) return 0;
        unsigned char b = byte(i + k);
        // For example, in "\xE0\x80" the 0x80 is below the A0 floor for E0, so bad stays 1; the E0
        // is replaced alone, and 0x80 is then replaced separately as a stray continuation byte.
        if (b < lo || b > hi) return 0;
        lo = 0x80;
        hi = 0xBF;
        bad = k + 1;
    }
    return need + 1;
}

bool isWellFormedUtf8(std::string_view text) {
    std::size_t i = 0, bad = 0;
    while (i < text.size()) {
        // ASCII fast path, which skips the call for the common byte.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = utf8SequenceLength(text, i, bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Copies well-formed sequences unchanged and writes kReplacement for each ill-formed subpart. It
// skips exactly bad bytes, so the next scan resumes at the first byte that was not part of that
// subpart.
std::string repairUtf8(std::string_view text) {
    std::string out;
    // Slack for a few replacements, each three bytes long where it may stand for a single byte.
    out.reserve(text.size() + 16);
    std::size_t i = 0, bad = 0;
    while (i < text.size()) {
        std::size_t n = utf8SequenceLength(text, i, bad);
        if (n == 0) {
            out += kReplacement;
            i += bad;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

int hexEscape(std::string_view text, std::size_t i) {
    // Value of "\uXXXX" at i, or -1.
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    int value = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        char c = text[k];
        int digit = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool mayHoldSurrogateEscape(std::string_view text) {
    for (std::size_t i = text.find("\\u"); i != std::string_view::npos;
         i = text.find("\\u", i + 2)) {
        if (i + 2 < text.size() && (text[i + 2] == 'd' || text[i + 2] == 'D')) return true;
    }
    return false;
}

// Rewrites escaped surrogates that are not part of a pair as \ufffd. Only
// inside strings, walking escapes one by one so that "\\ud800" (an escaped
// backslash) is left alone.
std::string replaceLoneSurrogateEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        // Outside strings, and for ordinary characters inside them, the character is copied
        // through and a quote toggles inString. An escaped quote never reaches this branch,
        // because escapes are copied two characters at a time.
        if (!inString || c != '\\') {
            if (c == '"') inString = !inString;
            out += c;
            ++i;
            continue;
        }
        int unit = hexEscape(text, i);
        if (unit < 0) {
            // Any other escape, such as \n, \" or \\, is copied as its two characters, so the
            // escaped character is never taken for a quote or for the start of another escape; min
            // covers a backslash at the very end.
            out.append(text.substr(i, std::min<std::size_t>(2, text.size() - i)));
            i += 2;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            int next = hexEscape(text, i + 6);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                out.append(text.substr(i, 12));
                i += 12;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += "\\ufffd";
        } else {
            out.append(text.substr(i, 6));
        }
        i += 6;
    }
    return out;
}

// Builds Values straight from the parser's events: no intermediate document,
// and object keys keep their order.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    // valueBound caps how many values, scalars and containers alike, one parse may create.
    explicit ValueBuilder(std::size_t valueBound) : valueBound_(valueBound) {}

    // Set once the outermost value closes. It stays empty when the parse stops early.
    std::optional<Value> result;

    bool null() override { return counted() && add(Value()); }
    bool boolean(bool b) override { return counted() && add(Value(b)); }
    // nlohmann reports negative integers here and non-negative ones through number_unsigned.
    bool number_integer(number_integer_t i) override {
        return counted() && add(Value(std::int64_t(i)));
    }
    bool number_unsigned(number_unsigned_t u) override {
        if (!counted()) return false;
        // For example, 18446744073709551615 becomes a real, while anything up to INT64_MAX stays
        // an integer.
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return add(Value(static_cast<double>(u)));
        return add(Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override {
        return counted() && add(Value(d));
    }
    bool string(string_t& s) override { return counted() && add(Value(std::move(s))); }
    // A false return from any handler stops the parse, and sax_parse then reports failure.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(true); }
    // Keys are not counted as values. The key waits in the top frame until add receives its value.
    bool key(string_t& k) override {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // Only one of array or dictionary is used, chosen by isObject; key holds the pending key of an
    // object.
    struct Frame {
        bool isObject;
        Array array;
        Dictionary dictionary;
        std::string key;
    };

    // Each value once, when it begins: a container when it opens, so that
    // its closing adds it without counting it again.
    bool counted() { return ++values_ <= valueBound_; }

    bool open(bool isObject) {
        // Depth is checked before the push, so at most maxDepth containers are open at once.
        // Counting happens when a container opens: with a bound of 3, "[1,2]" counts 3 values and
        // parses, while "[1,2,3]" fails at the 3.
        if (stack_.size() >= static_cast<std::size_t>(maxDepth) || !counted()) return false;
        stack_.push_back(Frame{isObject, {}, {}, {}});
        return true;
    }

    bool close() {
        // The finished frame is moved out before the pop, then added to its parent, or to result
        // when it was the outermost.
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        return add(frame.isObject ? Value(std::move(frame.dictionary))
                                  : Value(std::move(frame.array)));
    }

    bool add(Value value) {
        if (stack_.empty()) {
            result = std::move(value);
        } else if (stack_.back().isObject) {
            stack_.back().dictionary.set(std::move(stack_.back().key), std::move(value));
        } else {
            stack_.back().array.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Frame> stack_;
    const std::size_t valueBound_;
    std::size_t values_ = 0;
};

// strict set to true makes any text after the value an error. An exception, whether from the
// parser or from building Values, also gives nothing.
std::optional<Value> parseText(std::string_view text, std::size_t valueBound) {
    ValueBuilder builder(valueBound);
    try {
        bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                            nlohmann::json::input_format_t::json, true);
        if (!ok) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::move(builder.result);
}

// ---- writing ----

void writeString(std::string_view s, std::string& out) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 15];
                    out += hex[c & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

bool writeReal(double d, std::string& out) {
    // NaN and infinities have no JSON spelling, so the whole write fails.
    if (!std::isfinite(d)) return false;
    char buf[64];
    // to_chars without a precision gives the shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return false;
    // For example, 2.0 prints as "2" and gets ".0" added, while "1e+21" already holds an e and
    // stays as it is.
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    out += text;
    // Keeps a whole real a real when read back.
    if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
    return true;
}

bool writeValue(const Value& value, std::string& out) {
    // A Data or Date node, or a non-finite real anywhere inside, makes writeValue return false,
    // and write then discards the partial output.
    switch (value.type()) {
        case Value::Type::Null:
            out += "null";
            return true;
        case Value::Type::Bool:
            out += value.boolValue() ? "true" : "false";
            return true;
        case Value::Type::Integer:
            out += std::to_string(value.intValue());
            return true;
        case Value::Type::Real:
            return writeReal(value.doubleValue(), out);
        case Value::Type::String: {
            const std::string& s = *value.string();
            // The check avoids a copy for the usual well-formed string.
            if (isWellFormedUtf8(s)) {
                writeString(s, out);
            } else {
                writeString(repairUtf8(s), out);
            }
            return true;
        }
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& item : *value.array()) {
                if (!first) out += ',';
                first = false;
                if (!writeValue(item, out)) return false;
            }
            out += ']';
            return true;
        }
        case Value::Type::Dictionary: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : *value.dictionary()) {
                if (!first) out += ',';
                first = false;
                writeString(isWellFormedUtf8(key) ? key : repairUtf8(key), out);
                out += ':';
                if (!writeValue(item, out)) return false;
            }
            out += '}';
            return true;
        }
        case Value::Type::Data:
        case Value::Type::Date:
            return false;
    }
    return false;
}

}  // namespace

// Strict mode parses the text as given. In Lenient mode the UTF-8 repair runs before the surrogate
// pass; repaired owns the rewritten text, and text then views it.
std::optional<Value> parse(std::string_view text, Mode mode, std::size_t valueBound) {
    if (mode == Mode::Strict) return parseText(text, valueBound);
    std::string repaired;
    if (!isWellFormedUtf8(text)) {
        repaired = repairUtf8(text);
        text = repaired;
    }
    if (mayHoldSurrogateEscape(text)) {
        repaired = replaceLoneSurrogateEscapes(text);
        text = repaired;
    }
    return parseText(text, valueBound);
}

std::optional<std::string> write(const Value& value) {
    std::string out;
    if (!writeValue(value, out)) return std::nullopt;
    return out;
}

}  // namespace foundation::json
