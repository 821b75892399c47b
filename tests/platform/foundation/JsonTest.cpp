/*
 * Checks the JSON reader and writer in foundation::json. A table of ill-formed inputs is parsed in
 * Strict and Lenient mode: Lenient replaces bad UTF-8 and unpaired surrogate escapes with kFFFD
 * but still rejects structural faults. Further tests pin down how numbers pick Integer or Real,
 * that objects keep key order, and that nesting depth and value count are bounded. Written text
 * must parse back to an equal value, and the writer refuses data, dates and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;
namespace json = foundation::json;

namespace {

// Bytes expected in Lenient output at each repaired spot; the table states how many of them each
// case yields, e.g. two for "overlong" and four for "above U+10FFFF".
const std::string kFFFD = "\xEF\xBF\xBD";

// One table row: the expected outcome in each mode and, for lenient successes, the repaired first
// element; rows with lenientOk false leave lenientFirst empty and it is never compared.
struct IllFormedCase {
    const char* name;
    std::string text;
    bool strictOk;
    bool lenientOk;
    std::string lenientFirst;  // the first array element, when lenient parsing succeeds
};

std::vector<IllFormedCase> illFormedCases() {
    return {
        {"invalid byte",
         "[\"a\xFF"
         "b\"]",
         false, true, "a" + kFFFD + "b"},
        {"truncated sequence", "[\"\xE4\xB8\"]", false, true, kFFFD},
        {"truncated then ascii", "[\"\xE4\xB8x\"]", false, true, kFFFD + "x"},
        {"overlong", "[\"\xC0\xAF\"]", false, true, kFFFD + kFFFD},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]", false, true, kFFFD + kFFFD + kFFFD},
        {"above U+10FFFF", "[\"\xF4\x90\x80\x80\"]", false, true, kFFFD + kFFFD + kFFFD + kFFFD},
        {"lone high escape", R"(["x\ud800y"])", false, true, "x" + kFFFD + "y"},
        {"lone high at end", R"(["\uD800"])", false, true, kFFFD},
        {"lone low escape", R"(["\udc00"])", false, true, kFFFD},
        {"high then non-low", R"(["\ud800\u0041"])", false, true, kFFFD + "A"},
        {"two highs", R"(["\ud800\ud83d\ude00"])", false, true, kFFFD + "\xF0\x9F\x98\x80"},
        {"valid pair", R"(["\ud83d\ude00"])", true, true, "\xF0\x9F\x98\x80"},
        {"escaped backslash", R"(["\\ud800"])", true, true, "\\ud800"},
        {"chinese", "[\"\xE4\xB8\xAD\xE6\x96\x87\"]", true, true, "\xE4\xB8\xAD\xE6\x96\x87"},
        {"bad byte outside string", "[1,\xFF]", false, false, ""},
        {"truncated object", R"({"a":1)", false, false, ""},
        {"truncated array", "[1,2", false, false, ""},
        {"truncated string", R"(["abc)", false, false, ""},
        {"truncated escape", R"(["\ud8)", false, false, ""},
        {"empty", "", false, false, ""},
        {"blank", "  \n", false, false, ""},
        {"trailing garbage", "[1] x", false, false, ""},
        {"second document", "[1][2]", false, false, ""},
        {"trailing comma", "[1,]", false, false, ""},
        {"single quotes", "['a']", false, false, ""},
        {"raw control character", "[\"a\tb\"]", false, false, ""},
        {"number overflow", "[1e400]", false, false, ""},
    };
}

TEST(JsonTest, StrictAndLenientOnIllFormedInput) {
    for (const auto& c : illFormedCases()) {
        SCOPED_TRACE(c.name);
        auto strict = json::parse(c.text, json::Mode::Strict);
        EXPECT_EQ(strict.has_value(), c.strictOk);
        auto lenient = json::parse(c.text, json::Mode::Lenient);
        ASSERT_EQ(lenient.has_value(), c.lenientOk);
        // A failed ASSERT above ends the whole test, not just this row; rows Lenient rejects have
        // no value to check.
        if (!lenient) continue;
        ASSERT_TRUE(lenient->at(0).isString());
        EXPECT_EQ(*lenient->at(0).string(), c.lenientFirst);
        // When both modes succeed their results must be equal, so repair leaves well-formed input
        // unchanged.
        if (strict) {
            EXPECT_EQ(*strict, *lenient);
        }
    }
}

TEST(JsonTest, LenientRepairsKeysAndNestedStrings) {
    // The bad byte sits in a key and the lone low surrogate escape sits inside nested containers;
    // both are repaired, so the key is looked up as "k" followed by kFFFD.
    auto v = json::parse("{\"k\xFF\":{\"t\":[\"\\udfff\"]}}", json::Mode::Lenient);
    ASSERT_TRUE(v);
    const Value& inner = (*v)["k" + kFFFD];
    ASSERT_TRUE(inner.isDictionary());
    EXPECT_EQ(*inner["t"].at(0).string(), kFFFD);
}

// Integers that fit in int64 stay Integer, including -0; one past either end becomes Real, as does
// anything with a fraction or exponent, e.g. 1.0 and 1e2.
TEST(JsonTest, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        Value::Type type;
        double value;
    } cases[] = {
        {"[0]", Value::Type::Integer, 0},
        {"[-0]", Value::Type::Integer, 0},
        {"[9223372036854775807]", Value::Type::Integer, 9223372036854775807.0},
        {"[-9223372036854775808]", Value::Type::Integer, -9223372036854775808.0},
        {"[9223372036854775808]", Value::Type::Real, 9223372036854775808.0},
        {"[18446744073709551616]", Value::Type::Real, 18446744073709551616.0},
        {"[-9223372036854775809]", Value::Type::Real, -9223372036854775809.0},
        {"[1.0]", Value::Type::Real, 1.0},
        {"[1e2]", Value::Type::Real, 100.0},
        {"[4.5]", Value::Type::Real, 4.5},
        {"[true]", Value::Type::Bool, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = json::parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->at(0).type(), c.type);
        EXPECT_EQ(v->at(0).doubleValue(), c.value);
    }
    // The extremes are checked through intValue because the double comparison above cannot tell
    // them from nearby values.
    EXPECT_EQ(json::parse("[9223372036854775807]")->at(0).intValue(), INT64_MAX);
    EXPECT_EQ(json::parse("[-9223372036854775808]")->at(0).intValue(), INT64_MIN);
}

TEST(JsonTest, ObjectsKeepKeyOrderAndNullIsNull) {
    // Key "b" appears twice: it keeps its first position in keys() while its value becomes 3, and
    // null is stored as a present key.
    auto v = json::parse(R"({"b":1,"a":[],"c":null,"d":{"z":1,"y":2},"b":3})");
    ASSERT_TRUE(v && v->isDictionary());
    EXPECT_EQ(v->dictionary()->keys(), (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ((*v)["b"].intValue(), 3);  // a repeated key: the last value wins
    EXPECT_TRUE((*v)["c"].isNull());
    EXPECT_TRUE(v->dictionary()->contains("c"));
    EXPECT_EQ((*v)["d"].dictionary()->keys(), (std::vector<std::string>{"z", "y"}));
}

TEST(JsonTest, NestingDepthIsBounded) {
    // nested(n) is n opening brackets then n closing ones, a depth of n.
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(json::parse(nested(json::maxDepth)));
    EXPECT_FALSE(json::parse(nested(json::maxDepth + 1)));
    // Lenient does not relax the depth bound, and an unclosed run of brackets fails as well.
    EXPECT_FALSE(json::parse(nested(200000), json::Mode::Lenient));
    EXPECT_FALSE(json::parse(std::string(200000, '[')));
}

// A document of exactly `values` values: an array of `element`s (each
// `perElement` values) made up to the count with zeros.
std::string documentOf(std::size_t values, const std::string& element, std::size_t perElement) {
    // The outer array counts as one value. E.g. documentOf(1000, {"k":null}, 2): inside 999,
    // elements 499, so 998 values in objects plus one "0," filler, 500 array elements in all.
    const std::size_t inside = values - 1;
    const std::size_t elements = inside / perElement;
    std::string text = "[";
    text.reserve(values * (element.size() + 1) + 2);
    for (std::size_t i = 0; i < elements; ++i) text += element + ",";
    for (std::size_t i = elements * perElement; i < inside; ++i) text += "0,";
    // Turns the last trailing comma into the closing bracket.
    text.back() = ']';
    return text;
}

// kBound is passed as the third parse argument: exactly kBound values parse, kBound + 1 fails in
// both modes, and raising the bound by one accepts it.
TEST(JsonTest, ValueCountIsBounded) {
    struct Case {
        const char* name;
        std::string element;
        std::size_t perElement;
    };
    const std::vector<Case> cases = {
        {"numbers", "0", 1},     {"empty arrays", "[]", 1}, {"objects", R"({"k":null})", 2},
        {"strings", R"("")", 1}, {"nested", "[[[[]]]]", 4},
    };
    constexpr std::size_t kBound = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t inside = kBound - 1;
        auto within =
            json::parse(documentOf(kBound, c.element, c.perElement), json::Mode::Strict, kBound);
        ASSERT_TRUE(within);
        // Full elements plus zero fillers: for "nested" (4 values each), 999 / 4 = 249 plus 999 %
        // 4 = 3 zeros gives 252.
        EXPECT_EQ(within->array()->size(), inside / c.perElement + inside % c.perElement);
        const std::string over = documentOf(kBound + 1, c.element, c.perElement);
        EXPECT_FALSE(json::parse(over, json::Mode::Strict, kBound));
        EXPECT_FALSE(json::parse(over, json::Mode::Lenient, kBound));
        EXPECT_TRUE(json::parse(over, json::Mode::Lenient, kBound + 1));
    }
}

// The default bound, with the values that cost most for their text.
TEST(JsonTest, DefaultValueBound) {
    // Exactly json::maxValues values parse under the default bound and one more fails, even in
    // Lenient mode.
    EXPECT_TRUE(json::parse(documentOf(json::maxValues, "[]", 1), json::Mode::Lenient));
    EXPECT_FALSE(json::parse(documentOf(json::maxValues + 1, "[]", 1), json::Mode::Lenient));
}

TEST(JsonTest, WriteReadsBackTheSameValue) {
    // The title mixes non-ASCII text, quotes, a newline, backslash, slash and a control byte, all
    // of which must survive escaping.
    Dictionary book{{"id", 42},
                    {"title", "三体 \"Three\"\n\\ / \x01"},
                    {"score", 4.5},
                    {"whole", 3.0},
                    {"big", INT64_MIN},
                    {"flags", Array{true, false, nullptr}},
                    {"empty", Dictionary{}}};
    Value value(book);
    auto text = json::write(value);
    ASSERT_TRUE(text);
    auto back = json::parse(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    EXPECT_EQ(back->dictionary()->keys(), value.dictionary()->keys());
    // 3.0 stays Real and 42 stays Integer, so the writer keeps the number kind.
    EXPECT_TRUE((*back)["whole"].isReal());
    EXPECT_TRUE((*back)["id"].isInteger());
    // Output is compact, with no spaces between items.
    EXPECT_EQ(*json::write(Value(Array{1, "a"})), R"([1,"a"])");
}

TEST(JsonTest, WriteRefusesWhatJsonCannotHold) {
    EXPECT_FALSE(json::write(Value(Array{foundation::Data{{1, 2}}})));
    EXPECT_FALSE(json::write(Value(foundation::Date{1.0})));
    EXPECT_FALSE(json::write(Value(Array{std::nan("")})));
    // A string with a bad byte is written with kFFFD in its place rather than refused.
    EXPECT_EQ(*json::write(Value("a\xFF")), "\"a" + kFFFD + "\"");
}

}  // namespace
