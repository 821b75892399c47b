/*
 * Checks that property lists written as XML or binary read back equal, with the same value kinds
 * and dictionary key order. It also checks that files are replaced whole or left untouched, that
 * hand-written XML is read, and that odd binary texts are normalised so they write back as read.
 * Most tests run once per format through the parameterised fixture. Reading returns an empty
 * result rather than throwing on bad input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/PropertyList.h"
#include "tests/support/TestSupport.h"

using namespace foundation;

namespace {

// Covers every value kind: extreme integers, reals, both bools, bytes that include 0 and 0xFF,
// empty and nested containers, and text with non-ASCII and XML-special characters. Keys are out of
// alphabetical order, so the key-order check shows insertion order is kept rather than sorting.
Value sample() {
    return Value(Dictionary{
        {"zeta", "中文 & <xml>"},
        {"alpha", Array{1, -2, INT64_MAX, INT64_MIN, 0.1, -2.5e300, true, false}},
        {"data", Data{{0, 1, 2, 0xFE, 0xFF}}},
        {"empty", Dictionary{}},
        {"nested", Dictionary{{"list", Array{Array{}, Dictionary{{"k", ""}}}}}},
    });
}

// The parameter is the output format; each TEST_P below runs once for Xml and once for Binary.
class PropertyListTest : public ::testing::TestWithParam<PropertyListFormat> {};

TEST_P(PropertyListTest, RoundTripKeepsTypesAndKeyOrder) {
    Value value = sample();
    auto bytes = propertylist::write(value, GetParam());
    ASSERT_TRUE(bytes);
    auto back = propertylist::read(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
    // Equality alone would not show order, so the key lists are compared as sequences.
    EXPECT_EQ(back->dictionary()->keys(), value.dictionary()->keys());
    // Element 0 is the integer 1, element 4 is 0.1 and element 6 is true; each must come back as
    // the same kind of value.
    EXPECT_TRUE((*back)["alpha"].at(0).isInteger());
    EXPECT_TRUE((*back)["alpha"].at(4).isReal());
    EXPECT_TRUE((*back)["alpha"].at(6).isBool());
}

TEST_P(PropertyListTest, DatesRoundTrip) {
    // XML dates carry whole seconds; binary ones keep the fraction, also
    // before the 2001 reference date.
    bool binary = GetParam() == PropertyListFormat::Binary;
    std::vector<double> times{0.0, 978307200.0, 1700000000.0, 1700000000.5};
    if (binary) times.push_back(900000000.25);
    for (double t : times) {
        SCOPED_TRACE(t);
        auto back = propertylist::read(*propertylist::write(Value(Date{t}), GetParam()));
        ASSERT_TRUE(back && back->isDate());
        // For XML the fraction is dropped, so 1700000000.5 is expected back as 1700000000.
        double expected = binary ? t : std::floor(t);
        EXPECT_NEAR(back->date()->secondsSince1970, expected, 1e-6);
    }
}

TEST_P(PropertyListTest, FilesAreWrittenWholeOrNotAtAll) {
    testsupport::TempDir dir;
    std::string path = (dir.path() / "GlobalCustomSetting.plist").string();
    ASSERT_TRUE(propertylist::writeFile(path, sample(), GetParam()));
    EXPECT_EQ(*propertylist::readFile(path), sample());
    // A property list holds no null: writing fails and the file stays as it was.
    EXPECT_FALSE(propertylist::writeFile(path, Value(Array{1, nullptr}), GetParam()));
    // The earlier contents still read back whole, so a failed write leaves the old file in place.
    EXPECT_EQ(*propertylist::readFile(path), sample());
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListTest,
                         ::testing::Values(PropertyListFormat::Xml, PropertyListFormat::Binary),
                         [](const auto& info) {
                             // Gives the instances readable names ending in /Xml and /Binary
                             // instead of /0 and /1.
                             return info.param == PropertyListFormat::Xml ? "Xml" : "Binary";
                         });

TEST(PropertyListReadTest, ReadsHandWrittenXml) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><array><dict>
  <key>tagid</key><string>totalRank</string>
  <key>tagname</key><string>总排行</string>
  <key>count</key><integer>24</integer>
  <key>subtag</key><array/>
</dict></array></plist>)";
    auto value = propertylist::read(Bytes(xml.begin(), xml.end()));
    ASSERT_TRUE(value);
    const Value& tag = value->at(0);
    // Keys come back in document order, not sorted, and the empty array element is still present
    // as a key.
    EXPECT_EQ(tag.dictionary()->keys(),
              (std::vector<std::string>{"tagid", "tagname", "count", "subtag"}));
    EXPECT_EQ(tag["tagname"], Value("总排行"));
    EXPECT_TRUE(tag["count"].isInteger());
}

TEST(PropertyListReadTest, BinaryKeyHoldingNulDoesNotAbort) {
    // libplist aborts when asked for such a key; only binary input can carry one.
    Bytes bytes = *propertylist::write(Value(Dictionary{{"keyX", 1}, {"other", Array{2}}}),
                                       PropertyListFormat::Binary);
    std::string text(bytes.begin(), bytes.end());
    std::size_t at = text.find("keyX");
    ASSERT_NE(at, std::string::npos);
    // Overwrites the fourth byte, 'X', so the stored key becomes three letters and a NUL; it is
    // read up to the NUL, as "key".
    bytes[at + 3] = 0;
    auto value = propertylist::read(bytes);
    ASSERT_TRUE(value && value->isDictionary());
    EXPECT_EQ((*value)["key"], Value(1));
    // The rest of the dictionary is unaffected by the odd key.
    EXPECT_EQ((*value)["other"], Value(Array{2}));
}

// Binary files can hold texts the program never writes: they are read as it
// would write them, so that they write back as themselves.
TEST(PropertyListReadTest, TextsReadAsWellFormedUtf8UpToANul) {
    struct Case {
        std::string stored;  // five bytes, as a key and as a value
        std::string read;
    };
    // A well-formed multibyte sequence is kept, each ill-formed byte becomes U+FFFD, and an
    // embedded NUL ends the text.
    const std::vector<Case> cases = {
        {"\xe9\x9d\x99" "ab", "静ab"},
        {"c\x98\xcf" "ab", "c\uFFFD\uFFFD" "ab"},
        {std::string("ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Bytes bytes = *propertylist::write(Value(Dictionary{{"KKKKK", "VVVVV"}}),
                                           PropertyListFormat::Binary);
        std::string text(bytes.begin(), bytes.end());
        // The same five stored bytes replace both the key and the value, so the read dictionary
        // has c.read as key and as value; equal lengths leave the binary layout valid.
        for (const char* placeholder : {"KKKKK", "VVVVV"}) {
            const std::size_t at = text.find(placeholder);
            ASSERT_NE(at, std::string::npos);
            std::copy(c.stored.begin(), c.stored.end(), bytes.begin() + static_cast<long>(at));
        }
        auto value = propertylist::read(bytes);
        ASSERT_TRUE(value && value->isDictionary());
        EXPECT_EQ(*value, Value(Dictionary{{c.read, c.read}}));
        // Writing the normalised value and reading it again gives the same value, so what was read
        // is stable.
        auto written = propertylist::write(*value, PropertyListFormat::Binary);
        ASSERT_TRUE(written);
        EXPECT_EQ(propertylist::read(*written), value);
    }
}

TEST(PropertyListReadTest, RejectsWhatIsNotAPropertyList) {
    // Empty input, plain text, JSON, a bare binary header, a truncated dict and an unclosed array
    // must all fail to read.
    for (std::string text : {"", "hello", "{\"a\":1}", "bplist00", "<plist><dict><key>a",
                             "<plist><array><integer>1</integer>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(propertylist::read(Bytes(text.begin(), text.end())));
    }
    EXPECT_FALSE(propertylist::readFile("/nonexistent/x.plist"));
    // A default Value holds nothing a property list can store, so writing it fails.
    EXPECT_FALSE(propertylist::write(Value()));
}

}  // namespace
