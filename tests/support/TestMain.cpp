// The entry point of every test program: the test programs link no
// gtest_main so that set-up shared by all of them has one place to live.

#include <gtest/gtest.h>

#ifdef ZT_TSAN_SUPPRESSIONS
// Under ThreadSanitizer a test program stops at its first race report and
// reads the project's suppressions, whoever starts it (ctest or a
// developer); TSAN_OPTIONS in the environment can still add to these.
extern "C" const char* __tsan_default_options() {
    return "halt_on_error=1 second_deadlock_stack=1 suppressions=" ZT_TSAN_SUPPRESSIONS;
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
