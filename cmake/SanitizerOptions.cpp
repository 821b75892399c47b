// Default options of the sanitizers, read by their run-times at start-up
// (each function is looked up only when that sanitizer is linked in). A
// program stops at its first report and reads the project's suppressions,
// which name third-party libraries only.

extern "C" {

const char* __tsan_default_options() {
    return "halt_on_error=1 second_deadlock_stack=1 suppressions=" ZT_TSAN_SUPPRESSIONS;
}

const char* __asan_default_options() {
    return "detect_leaks=1 detect_stack_use_after_return=1 strict_init_order=1 "
           "check_initialization_order=1 abort_on_error=0";
}

const char* __lsan_default_options() {
    return "suppressions=" ZT_LSAN_SUPPRESSIONS;
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1 halt_on_error=1";
}

}  // extern "C"
