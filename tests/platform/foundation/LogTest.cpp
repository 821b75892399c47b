/*
 * Checks that log messages are printf-formatted and reach the installed sink only at or above the
 * current level, and restores the saved level and a null sink so later tests start from the
 * defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Log.h"

using namespace foundation;

TEST(LogTest, FormatsAndFiltersByLevel) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    setLogSink([&](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
    LogLevel saved = logLevel();
    setLogLevel(LogLevel::Info);
    logDebug("hidden %d", 1);
    log(LogLevel::Warning, "cannot read %s (%d)", "a.plist", 2);
    logError("failed");
    setLogLevel(LogLevel::Error);
    logWarning("hidden too");
    EXPECT_FALSE(isLogged(LogLevel::Warning));
    setLogLevel(saved);
    setLogSink(nullptr);
    // The Debug line under Info and the Warning under Error are dropped, so two lines reach the
    // sink.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogLevel::Warning);
    EXPECT_EQ(lines[0].second, "cannot read a.plist (2)");
    EXPECT_EQ(lines[1].first, LogLevel::Error);
}
