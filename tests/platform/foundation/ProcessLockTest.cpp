// The lock that keeps a second copy of the program off the same data folder.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/ProcessLock.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ProcessLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/data/.lock";  // folder made on demand
    {
        foundation::ProcessLock first(path);
        ASSERT_TRUE(first.isHeld());
        foundation::ProcessLock second(path);
        EXPECT_FALSE(second.isHeld());

        // Another process is refused too while the first holds it.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(foundation::ProcessLock(path).isHeld() ? 1 : 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    foundation::ProcessLock again(path);
    EXPECT_TRUE(again.isHeld());
}

TEST(ProcessLockTest, UnwritablePlaceIsNotHeld) {
    foundation::ProcessLock lock("/proc/ztreader-no-such-place/.lock");
    EXPECT_FALSE(lock.isHeld());
}

}  // namespace
