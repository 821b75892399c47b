// The test programs' temporary folders go, however the programs a test
// starts in turn end.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

// Set in the run of this program that the test below starts.
constexpr const char* kChildVariable = "ZT_TEMP_FOLDERS_CHILD";

TEST(TestTempFolders, ARunLeavesNothingWhereverItsChildrenEnd) {
    if (std::getenv(kChildVariable)) {
        // Each death test runs this program again; the run makes a sandbox
        // (a home and a bundle) and ends without its destructors.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(
            {
                testsupport::SandboxScope sandbox;
                std::abort();
            },
            "");
        EXPECT_EXIT(
            {
                testsupport::SandboxScope sandbox;
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        return;
    }
    testsupport::TempDir tmp;
    // As ctest starts it: nothing inherited from this run.
    const std::string command =
        std::string("env -u ") + testsupport::kTempRootVariable + " " + kChildVariable +
        "=1 TMPDIR='" + tmp.str() + "' /proc/" + std::to_string(::getpid()) +
        "/exe --gtest_filter=TestTempFolders.ARunLeavesNothingWhereverItsChildrenEnd"
        " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run's death tests failed";
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        ADD_FAILURE() << "left behind: " << entry.path().filename();
}

}  // namespace
