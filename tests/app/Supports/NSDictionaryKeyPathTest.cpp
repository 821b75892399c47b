#include <gtest/gtest.h>

#include "app/Supports/NSDictionaryKeyPath.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;
using namespace NSDictionaryKeyPath;

namespace {

Value sample() {
    return Dictionary{
        {"user", Dictionary{{"name", "读者"},
                            {"photos", Array{Array{"p00", "p01"}, Array{"p10"}, Value()}},
                            {"none", Value()},
                            {"zero", 0}}},
        {"list", Array{Dictionary{{"id", 7}}}},
        {"text", "plain"},
    };
}

}  // namespace

TEST(NSDictionaryKeyPath, LooksUpKeysAndIndexes) {
    const std::pair<const char*, Value> found[] = {
        {"user.name", "读者"},
        {"user.photos[0][1]", "p01"},
        {"user.photos[1][0]", "p10"},
        {"list[0].id", 7},
        {"user.zero", 0},
        {"text", "plain"},
        {"user.photos[1 ][0]", "p10"},  // an index is the number at the front of its piece
    };
    for (const auto& [path, expected] : found) {
        EXPECT_EQ(objectForKeyPath(sample(), path), expected) << path;
    }
}

TEST(NSDictionaryKeyPath, GivesNothingForMissingNullOrMistypedSteps) {
    for (const char* path : {
             "user.none",          // a single key whose value is null
             "user.none.x",        // a step through null
             "user.photos[2]",     // a null element
             "user.photos[3]",     // index equal to the element count
             "user.photos[-1]",    // a negative index
             "user.photos[0][2]",  // out of range in the inner array
             "text.length",        // a key applied to a string
             "user.photos.count",  // a key applied to an array
             "user.name[0]",       // an index applied to a string
             "missing",
             "user.missing.x",
             "",
         }) {
        EXPECT_EQ(objectForKeyPath(sample(), path), std::nullopt) << path;
    }
    EXPECT_EQ(objectForKeyPath(Value("not a dictionary"), "a"), std::nullopt);
}

TEST(NSDictionaryKeyPath, SetObjectMakesMissingContainers) {
    Dictionary dictionary;
    ASSERT_TRUE(setObject(dictionary, 1, "a.b.c"));
    ASSERT_TRUE(setObject(dictionary, "x", "list[2]"));
    ASSERT_TRUE(setObject(dictionary, true, "rows[1].done"));
    ASSERT_TRUE(setObject(dictionary, 5, "grid[0][1]"));
    Value root(dictionary);
    EXPECT_EQ(objectForKeyPath(root, "a.b.c"), Value(1));
    EXPECT_EQ(root["list"], Value(Array{Value(), Value(), "x"}));
    EXPECT_EQ(root["rows"], Value(Array{Value(), Dictionary{{"done", true}}}));
    EXPECT_EQ(root["grid"], Value(Array{Value(Array{Value(), 5})}));

    Dictionary existing = *sample().dictionary();
    ASSERT_TRUE(setObject(existing, "p02", "user.photos[0][2]"));
    ASSERT_TRUE(setObject(existing, "new", "user.name"));
    EXPECT_EQ(objectForKeyPath(Value(existing), "user.photos[0][2]"), Value("p02"));
    EXPECT_EQ(objectForKeyPath(Value(existing), "user.name"), Value("new"));
}

// The platform raised an exception here; a failure is returned instead and
// the dictionary is left as it was.
TEST(NSDictionaryKeyPath, SetObjectFailuresLeaveTheDictionaryAlone) {
    const std::pair<const char*, const char*> cases[] = {
        {"text.a.b", "Path item not a dictionary"},
        {"user.name[0].x", "Path item not an array"},
        {"user.name[0]", "Last path item is not an array"},
        {"user.photos[-1]", "Last path item is not an array"},
        {"text.a", "Before-last path item is not a dictionary"},
        {"user.photos[0][1].x", "Before-last path item is not a dictionary"},
    };
    for (const auto& [path, reason] : cases) {
        Dictionary dictionary = *sample().dictionary();
        auto result = setObject(dictionary, "value", path);
        EXPECT_FALSE(result) << path;
        EXPECT_EQ(result.error(), reason) << path;
        EXPECT_EQ(Value(dictionary), sample()) << path;
    }
}
