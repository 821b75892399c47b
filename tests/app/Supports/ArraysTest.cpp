/*
 * Exercises the array helpers: key-path finders over arrays of dictionaries, the first-element and
 * map helpers, and in-place shuffle and reverse on std::vector. books() builds a fresh fixture at
 * each call, and results are compared by value. The shuffle tests check only what holds for any
 * random outcome: the result is a permutation, every order of three items is reached, and indexes
 * stay within their bound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Supports/NSArrayFind.h"
#include "app/Supports/NSMutableArrayReorder.h"
#include "app/Supports/NSMutableArrayShuffle.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

namespace {

// Mixes a string in with the dictionaries, so the finders must pass over elements that are not
// dictionaries. Booleans, integers and a double sit under info so the tests show how values
// compare across types.
Array books() {
    return Array{
        Dictionary{{"id", "1"}, {"info", Dictionary{{"serial", true}, {"count", 3}}}},
        Dictionary{{"id", "2"}, {"info", Dictionary{{"serial", 0}, {"count", 3.0}}}},
        Dictionary{{"id", "3"}, {"info", Dictionary{{"serial", 1}}}},
        "not a dictionary",
    };
}

}  // namespace

TEST(NSArrayFind, FindsByKeyPath) {
    using namespace NSArrayFind;
    EXPECT_EQ(findWhereKeyPathEquals(books(), "id", "2"), books()[1]);
    EXPECT_EQ(findWhereKeyPathEquals(books(), "id", "9"), std::nullopt);
    // A path whose last step is missing gives no match, even when the wanted value is null.
    EXPECT_EQ(findWhereKeyPathEquals(books(), "info.missing", Value()), std::nullopt);
    // Both 3 and 3.0 match the integer 3, so numeric equality here ignores integer versus floating
    // type.
    EXPECT_EQ(findAllWhereKeyPathEquals(books(), "info.count", 3), (Array{books()[0], books()[1]}));
    // The boolean finders treat 0 as false and 1 as true: false finds book 2, whose serial is 0,
    // and true finds books 1 and 3.
    EXPECT_EQ(findWhereKeyPathEqualsBoolean(books(), "info.serial", false), books()[1]);
    EXPECT_EQ(findAllWhereKeyPathEqualsBoolean(books(), "info.serial", true),
              (Array{books()[0], books()[2]}));
    EXPECT_EQ(firstObject(books()), books()[0]);
    EXPECT_EQ(firstObject(Array{}), std::nullopt);
    EXPECT_EQ(map(Array{1, 2}, [](const Value& v) { return Value(v.intValue() * 10); }),
              (Array{10, 20}));
}

TEST(NSMutableArrayShuffle, ShufflesIntoAPermutationAndReverses) {
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[i] = i;
    auto shuffled = items;
    NSMutableArrayShuffle::shuffle(shuffled);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), items.begin()));
    NSMutableArrayReorder::reverse(items);
    EXPECT_EQ(items.front(), 49);
    EXPECT_EQ(items.back(), 0);
    std::vector<int> none;
    NSMutableArrayReorder::shuffle(none);
    EXPECT_TRUE(none.empty());
}

// Every order of three items shows up, the identity included: each item may
// stay where it is.
TEST(NSMutableArrayShuffle, EveryOrderIsReachable) {
    std::set<std::vector<int>> seen;
    // Stops as soon as all 3! = 6 orders have been seen; the 600 tries only cap the loop.
    for (int i = 0; i < 600 && seen.size() < 6; ++i) {
        std::vector<int> items{1, 2, 3};
        NSMutableArrayShuffle::shuffle(items);
        seen.insert(items);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A bound of 0 must give 0, so the bound is inclusive.
    for (std::size_t bound : {0u, 1u, 5u, 8u}) {
        for (int i = 0; i < 100; ++i)
            EXPECT_LE(NSMutableArrayShuffle::randomIndexUpTo(bound), bound);
    }
}
