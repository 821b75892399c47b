/*
 * Checks PlistBinaryWriter against libplist: each case builds a libplist tree, writes it to
 * binary, parses the bytes back with plist_from_bin and requires equal describe() strings for both
 * trees. Further tests read the object count from the written trailer to see which values share
 * one object, check that a null root and an over-deep tree are refused, and round-trip a
 * keyed-archive seed file through propertylist read and write. PlistTree owns each root so the
 * nodes are freed when a test ends.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/PlistBinaryWriter.h"
#include "platform/foundation/PlistTree.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/TestSupport.h"

using namespace foundation;

namespace {

// Every node's kind and exact value, so that two trees compare equal only
// when a reader sees the same thing in both (dates to the microsecond,
// reals and data to the bit).
std::string describe(plist_t node) {
    char buffer[64];
    switch (plist_get_node_type(node)) {
        case PLIST_ARRAY: {
            std::string out = "[";
            // The loop bound is the dictionary size, so plist_dict_next_item is called exactly
            // once per entry.
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
                out += describe(plist_array_get_item(node, i)) + ",";
            }
            return out + "]";
        }
        case PLIST_DICT: {
            std::string out = "{";
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (uint32_t i = 0; i < plist_dict_get_size(node); ++i) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                out += std::string(key) + ":" + describe(item) + ",";
                std::free(key);
            }
            std::free(it);
            return out + "}";
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return "s'" + std::string(s, length) + "'";
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* p = plist_get_data_ptr(node, &length);
            std::string out = "d";
            for (uint64_t i = 0; i < length; ++i) {
                // buffer holds one byte as two lowercase hex digits, so "\x01\x02" describes as
                // "d0102".
                std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(p[i]));
                out += buffer;
            }
            return out;
        }
        case PLIST_UINT:
            return "i" + std::to_string(PlistTree::integerValue(node));
        case PLIST_REAL:
            // Comparing the bit pattern rather than the value makes NaN equal to itself and keeps
            // 0.0 and -0.0 apart.
            return "r" + std::to_string(std::bit_cast<std::uint64_t>(PlistTree::realValue(node)));
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // Seconds and microseconds are kept apart, so 1 s plus 250000 us describes as
            // "t1.250000" and differs from "t1.500000".
            return "t" + std::to_string(sec) + "." + std::to_string(usec);
        }
        case PLIST_UID: {
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return "u" + std::to_string(uid);
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return b ? "true" : "false";
        }
        default:
            return "?";
    }
}

// libplist takes ownership of each appended item, so only the returned container needs freeing.
plist_t array(std::vector<plist_t> items) {
    plist_t node = plist_new_array();
    for (plist_t item : items) plist_array_append_item(node, item);
    return node;
}

plist_t dict(std::vector<std::pair<std::string, plist_t>> entries) {
    plist_t node = plist_new_dict();
    for (auto& [key, item] : entries) plist_dict_set_item(node, key.c_str(), item);
    return node;
}

plist_t data(const std::string& bytes) {
    return plist_new_data(bytes.data(), bytes.size());
}

// A user record whose avatar data and description text can be equal across users, for the sharing
// case.
plist_t user(const char* id, plist_t avatar) {
    return dict({{"id", plist_new_string(id)},
                 {"avatar", avatar},
                 {"description", plist_new_string("同一本书的读者")},
                 {"fans_num", plist_new_uint(3)}});
}

// Several items that must stay distinct however alike they look.
plist_t many(int count, const std::function<plist_t(int)>& make) {
    std::vector<plist_t> items;
    for (int i = 0; i < count; ++i) items.push_back(make(i));
    return array(std::move(items));
}

// A named way to build a fresh tree; make runs once per test so each run owns its own tree.
struct Case {
    const char* name;
    std::function<plist_t()> make;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"two users with equal data and texts",
         [] {
             return array({user("u1", data("\x01\x02\x03")), user("u2", data("\x01\x02\x03"))});
         }},
        {"values alike in bytes but of different kinds",
         [] {
             // Each value holds 1 in a different kind; the writer must keep them apart or the
             // read-back kinds would differ.
             return array({plist_new_string("1"), plist_new_uint(1), plist_new_real(1.0),
                           plist_new_date(1, 0), plist_new_bool(1), plist_new_uid(1), data("1"),
                           dict({{"1", plist_new_string("1")}})});
         }},
        {"values that differ only slightly",
         [] {
             // Pairs that would collide under a comparison blind to length, kind, sign or
             // microseconds: "ab" versus "ab\0", empty data versus empty text, 0.0 versus -0.0,
             // dates 0.25 s apart, uid 1 versus 256.
             return array({data("ab"), data(std::string("ab\0", 3)), data(""), plist_new_string(""),
                           plist_new_real(0.0), plist_new_real(-0.0), plist_new_date(1, 250000),
                           plist_new_date(1, 500000), plist_new_date(-2, 250000), plist_new_uid(1),
                           plist_new_uid(256), plist_new_bool(0)});
         }},
        {"integers at every width",
         [] {
             return many(12, [](int i) {
                 // Values sit on each side of the 1, 2, 4 and 8 byte limits, plus the largest
                 // signed value and three with the top bit set.
                 static const std::uint64_t values[] = {
                     0,
                     1,
                     255,
                     256,
                     65535,
                     65536,
                     0xFFFFFFFFull,
                     0x100000000ull,
                     std::numeric_limits<std::int64_t>::max(),
                     static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min()),
                     static_cast<std::uint64_t>(-1),
                     static_cast<std::uint64_t>(-2)};
                 return plist_new_uint(values[i]);
             });
         }},
        {"reals",
         [] {
             return many(6, [](int i) {
                 // Includes the smallest subnormal, infinity and a NaN, all compared bit for bit
                 // by describe.
                 static const double values[] = {0.1,
                                                 -2.5e300,
                                                 4.9e-324,
                                                 1e308,
                                                 std::numeric_limits<double>::infinity(),
                                                 std::numeric_limits<double>::quiet_NaN()};
                 return plist_new_real(values[i]);
             });
         }},
        {"unicode and long texts",
         [] {
             // Non-ASCII texts, texts of 14 and 15 characters on either side of the binary
             // format's 4-bit inline length, and long texts of 300 and 101 characters.
             return array({plist_new_string("中文 & <xml>"), plist_new_string("😀 a\u00e9"),
                           plist_new_string("fourteen chars"), plist_new_string("fifteen chars!!"),
                           plist_new_string(std::string(300, 'x').c_str()),
                           plist_new_string(std::string(100, 'a').append("書").c_str())});
         }},
        {"nested and empty containers",
         [] {
             plist_t deep = plist_new_string("bottom");
             // i = 0 wraps the string in a dict and the layers then alternate, giving 100
             // containers above "bottom".
             for (int i = 0; i < 100; ++i) deep = i % 2 ? array({deep}) : dict({{"k", deep}});
             return dict({{"deep", deep},
                          {"emptyArray", array({})},
                          {"emptyDict", dict({})},
                          {"nested", array({array({}), dict({{"k", plist_new_string("")}})})}});
         }},
        {"wide references and offsets",
         [] {
             // 300 distinct integers push the object count past 255, so references need two bytes,
             // and 70000 bytes of data make the file exceed 65535 bytes.
             return array({many(300, [](int i) { return plist_new_uint(i * 7); }),
                           many(20,
                                [](int i) {
                                    // The 20 dictionaries have distinct keys but equal "x" data.
                                    return dict({{std::to_string(i), data("x")}});
                                }),
                           data(std::string(70000, '\x7f'))});
         }},
        {"a scalar on its own", [] { return plist_new_string("only"); }},
    };
    return all;
}

class PlistBinaryWriterTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlistBinaryWriterTest, LibplistReadsBackWhatWasWritten) {
    // make runs here, and PlistTree takes ownership of the new root.
    PlistTree tree(GetParam().make());
    auto bytes = PlistBinaryWriter::write(tree.root());
    ASSERT_TRUE(bytes);
    plist_t back = nullptr;
    // libplist parses the bytes independently of the writer; back stays null if it rejects them.
    plist_from_bin(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<uint32_t>(bytes->size()), &back);
    ASSERT_NE(back, nullptr);
    // owner frees the parsed tree when the test ends.
    PlistTree owner(back);
    EXPECT_EQ(describe(back), describe(tree.root()));
}

INSTANTIATE_TEST_SUITE_P(Trees, PlistBinaryWriterTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) {
                             // Test names keep only letters and digits, so "a scalar on its own"
                             // becomes "ascalaronitsown".
                             std::string name;
                             for (char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

// Reads the eight big-endian bytes that start 24 bytes before the end, the object-count field of
// the binary plist's 32-byte trailer.
std::uint64_t objectCount(const Bytes& bytes) {
    std::uint64_t count = 0;
    for (std::size_t i = bytes.size() - 24; i < bytes.size() - 16; ++i)
        count = count << 8 | bytes[i];
    return count;
}

TEST(PlistBinaryWriterSharingTest, OnlyEqualValuesOfOneKindShareAnObject) {
    // The array, "same", the data, 5, and the distinct 5.0 and "5".
    PlistTree tree(
        array({plist_new_string("same"), plist_new_string("same"), data("same"), data("same"),
               plist_new_uint(5), plist_new_uint(5), plist_new_real(5), plist_new_string("5")}));
    auto bytes = PlistBinaryWriter::write(tree.root());
    ASSERT_TRUE(bytes);
    // Eight array items collapse to five objects, six counting the array itself.
    EXPECT_EQ(objectCount(*bytes), 6u);
    // Containers are never shared, even when equal.
    PlistTree twins(array({array({}), array({}), dict({}), dict({})}));
    // The outer array plus four containers makes 5; merging the equal ones would give 3.
    EXPECT_EQ(objectCount(*PlistBinaryWriter::write(twins.root())), 5u);
}

TEST(PlistBinaryWriterSharingTest, RefusesWhatIsNoPropertyList) {
    EXPECT_FALSE(PlistBinaryWriter::write(nullptr));
    plist_t deep = plist_new_bool(1);
    // i runs from 0 to maxDepth inclusive, wrapping the boolean in maxDepth + 1 arrays.
    for (int i = 0; i <= PlistTree::maxDepth; ++i) deep = array({deep});
    PlistTree tree(deep);
    // The over-deep tree yields an empty result instead of bytes.
    EXPECT_FALSE(PlistBinaryWriter::write(tree.root()));
}

// A keyed archive of two users whose records hold equal texts and data
// reads, writes in binary and reads again as itself.
TEST(PlistBinaryWriterSeedTest, UsersWithEqualDataRoundTrip) {
    // ZT_SOURCE_DIR locates the seed file in the source tree.
    auto value = propertylist::readFile(std::string(ZT_SOURCE_DIR) +
                                        "/fuzz/seeds/archive/users-with-equal-data.plist");
    ASSERT_TRUE(value);
    auto written = propertylist::write(*value, PropertyListFormat::Binary);
    ASSERT_TRUE(written);
    // read is given no format, so it has to recognise binary by itself and give back a value equal
    // to the one first read.
    EXPECT_EQ(propertylist::read(*written), value);
}

}  // namespace
