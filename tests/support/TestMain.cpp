// The entry point of every test program: the test programs link no
// gtest_main so that set-up shared by all of them has one place to live.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestSupport.h"

int main(int argc, char** argv) {
    // The tests' own font set (cmake/TestFonts.cmake), before anything asks
    // fontconfig: pages, breaks and pixels must not depend on which other
    // fonts this machine has. Programs the tests start inherit it.
    ::setenv("FONTCONFIG_FILE", ZT_TEST_FONTS, 1);
    // Temporary folders of this run, and of the test programs it starts.
    testsupport::tempRoot();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
