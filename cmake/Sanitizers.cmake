# Sanitizer builds. ZT_TSAN: ThreadSanitizer. ZT_ASAN: AddressSanitizer with
# UndefinedBehaviorSanitizer and leak checking. ZT_FUZZ (clang, with ZT_ASAN):
# every library also carries libFuzzer's coverage, and the fuzz/ targets are
# built beside the tests.
option(ZT_TSAN "Build with ThreadSanitizer" OFF)
option(ZT_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZT_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(ZT_TSAN AND ZT_ASAN)
  message(FATAL_ERROR "ZT_TSAN and ZT_ASAN exclude each other")
endif()
if(ZT_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZT_FUZZ needs clang (libFuzzer)")
endif()

# Debug information in the sanitizer builds serves only the reports' stack
# traces, which need function names, files and lines: line tables (-g1,
# -gline-tables-only) give them at a fraction of the compile and link time
# of full debug information.
if(ZT_TSAN OR ZT_ASAN)
  # Instead of the Debug build type's full -g.
  set(CMAKE_C_FLAGS_DEBUG "")
  set(CMAKE_CXX_FLAGS_DEBUG "")
endif()
if(ZT_TSAN)
  add_compile_options(-fsanitize=thread -g1 -O1)
  add_link_options(-fsanitize=thread)
endif()
if(ZT_ASAN)
  # Undefined behaviour stops the program like a memory error does, so a
  # test cannot pass over it.
  set(zt_asan_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${zt_asan_flags} -fno-omit-frame-pointer -gline-tables-only -O1)
  add_link_options(${zt_asan_flags})
endif()
if(ZT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The sanitizers' default options and suppressions, linked into every test
# program, fuzz target and build-time tool so that they hold whoever starts
# them; *SAN_OPTIONS in the environment still add to them.
add_library(zt_sanitizer_options OBJECT "${CMAKE_SOURCE_DIR}/cmake/SanitizerOptions.cpp")
target_compile_definitions(zt_sanitizer_options PRIVATE
  ZT_TSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/tsan.supp"
  ZT_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
