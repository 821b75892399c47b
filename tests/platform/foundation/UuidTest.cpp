/*
 * Checks that newUuidString gives uppercase version-4 UUIDs in 8-4-4-4-12 hex groups with variant
 * digit 8 to B, and that 100 calls give 100 distinct strings.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/foundation/Uuid.h"

TEST(Uuid, UpperCaseVersion4InGroups) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string uuid = foundation::newUuidString();
        EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 100u);
}
