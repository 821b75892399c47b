# zt_library(NAME DIR <dir> [FLAT] [DEPS ...])
# A static library made of every .cpp/.c in <dir> and its subfolders (only
# <dir> itself with FLAT). Each platform folder and each app folder is one
# library, so that adding a file needs no edit here.
function(zt_library name)
  cmake_parse_arguments(ARG "FLAT" "DIR" "DEPS" ${ARGN})
  if(ARG_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.c")
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.c")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zt_test(NAME DIR <dir> [FILTER <gtest filter>] DEPS ...): one GoogleTest
# program per test folder; FILTER limits which tests ctest runs.
function(zt_test name)
  cmake_parse_arguments(ARG "" "DIR;FILTER" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zt_testsupport zt_sanitizer_options
    GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ZT_CORPUS_DIR="${ZT_CORPUS_DIR}"
    ZT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZT_BUNDLE_DIR="${ZT_BUNDLE_DIR}")
  # Sanitizer options come from the test programs themselves
  # (cmake/SanitizerOptions.cpp).
  set(env "ZT_BUNDLE_DIR=${ZT_BUNDLE_DIR}")
  set(filter_args)
  if(ARG_FILTER)
    set(filter_args TEST_FILTER "${ARG_FILTER}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${filter_args}
    PROPERTIES ENVIRONMENT "${env}")
endfunction()

# zt_bench(NAME SOURCES ... DEPS ...)
function(zt_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()
