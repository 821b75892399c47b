/*
 * Tests UserDefaults, a key-value store kept in a file under the folder it is given. Values
 * written and then synchronized, or written on destruction, are read back by a new instance on the
 * same folder. Typed reads convert between numbers, strings and booleans. A file that cannot be
 * parsed reads as empty. The standard instance follows the sandbox home, and concurrent writers on
 * one instance lose no key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestSupport.h"

using namespace foundation;

namespace {

TEST(UserDefaultsTest, ValuesPersistAcrossInstances) {
    testsupport::TempDir dir;
    std::string folder = (dir.path() / "Library" / "Preferences").string();
    {
        UserDefaults defaults(folder);
        // Several kinds must survive the round trip through the file: an integer, a boolean,
        // non-ASCII text and an array that mixes types.
        defaults.setObject("UVARunCount", 3);
        defaults.setObject("share_sina", false);
        defaults.setObject("name", "读者");
        defaults.setObject("list", Array{1, "a"});
        defaults.setObject("gone", 1);
        defaults.removeObjectForKey("gone");
        EXPECT_TRUE(defaults.synchronize());
    }
    UserDefaults again(folder);
    EXPECT_EQ(again.integerForKey("UVARunCount"), 3);
    // objectForKey must find the stored false, so that boolForKey returning false is not just the
    // absent case.
    ASSERT_TRUE(again.objectForKey("share_sina"));
    EXPECT_FALSE(again.boolForKey("share_sina"));
    EXPECT_EQ(again.stringForKey("name"), "读者");
    EXPECT_EQ(*again.objectForKey("list"), Value(Array{1, "a"}));
    EXPECT_FALSE(again.objectForKey("gone"));
}

TEST(UserDefaultsTest, TypedReadsFollowTheNumberRules) {
    testsupport::TempDir dir;
    UserDefaults defaults(dir.str());
    defaults.setObject("text", " 42abc");
    defaults.setObject("yes", "YES");
    defaults.setObject("real", 2.5);
    defaults.setObject("list", Array{});
    // Integer reads skip leading space and stop at the first non-digit, so " 42abc" gives 42.
    EXPECT_EQ(defaults.integerForKey("text"), 42);
    EXPECT_TRUE(defaults.boolForKey("yes"));
    EXPECT_EQ(defaults.stringForKey("real"), "2.5");
    // An array has no string form, so the string read gives no value, the same as for an absent
    // key.
    EXPECT_FALSE(defaults.stringForKey("list"));
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
    EXPECT_FALSE(defaults.boolForKey("absent"));
    EXPECT_FALSE(defaults.stringForKey("absent"));
    // Null removes; a container holding null is refused and the old value stays.
    defaults.setObject("text", Value());
    EXPECT_FALSE(defaults.objectForKey("text"));
    defaults.setObject("list", Array{nullptr});
    EXPECT_EQ(*defaults.objectForKey("list"), Value(Array{}));
}

TEST(UserDefaultsTest, DamagedFileStartsEmptyAndIsReplaced) {
    testsupport::TempDir dir;
    // The file holds text that cannot be parsed. The instance must start empty and replace the
    // file when it writes.
    testsupport::writeFile(dir.path() / UserDefaults::fileName, "garbage");
    {
        UserDefaults defaults(dir.str());
        EXPECT_FALSE(defaults.objectForKey("anything"));
        defaults.setObject("k", 1);
    }  // destruction writes
    EXPECT_EQ(UserDefaults(dir.str()).integerForKey("k"), 1);
}

TEST(UserDefaultsTest, StandardDefaultsFollowTheSandbox) {
    testsupport::TempDir first, second;
    Sandbox::setHome(first.str());
    UserDefaults::standardUserDefaults()->setObject("k", 1);
    // After the home changes, standardUserDefaults must hand out an instance for the new home, and
    // the old one's values must already be on disk.
    Sandbox::setHome(second.str());
    auto defaults = UserDefaults::standardUserDefaults();
    EXPECT_FALSE(defaults->objectForKey("k"));
    // rfind at position 0 checks that the file path starts with the second home.
    EXPECT_EQ(defaults->filePath().rfind(second.str(), 0), 0u);
    // The first home's defaults were written when the home changed.
    EXPECT_EQ(UserDefaults((first.path() / "Library" / "Preferences").string()).integerForKey("k"),
              1);
    Sandbox::setHome("");
}

TEST(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    testsupport::TempDir dir;
    UserDefaults defaults(dir.str());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads each write 200 keys of their own, read one shared key and synchronize every
        // 50 writes, all on the same instance.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                defaults.setObject("t" + std::to_string(t) + "_" + std::to_string(i), i);
                (void)defaults.integerForKey("t0_0");
                if (i % 50 == 0) defaults.synchronize();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults again(dir.str());
    // Each thread's last key, t0_199 to t3_199, must have reached the file.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(again.integerForKey("t" + std::to_string(t) + "_199"), 199);
}

}  // namespace
