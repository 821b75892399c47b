// The entry point of every test program: the test programs link no
// gtest_main so that set-up shared by all of them has one place to live.

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
