# The layers, lowest first. A library may link and include only libraries
# listed before it: the platform (foundation, graphics, text, ui; the host on
# top of all but the application), then the application's libraries from the
# support helpers through the data provider, the books and the reader to the
# screens. The host comes last but one, so that only the application sees it.
set(ZT_LAYERS
  zt_foundation zt_net zt_graphics zt_text zt_ui
  zt_supports zt_supports_ui zt_dataprovider zt_books zt_reader zt_webimage
  zt_shell zt_bookshelf zt_login zt_store
  zt_host zt_application)

# Unity builds. Most of a source's compile time goes to instantiating the
# same templates (the standard library's, GoogleTest's) that its neighbours
# instantiate too; compiled in batches of up to sixteen sources of a target,
# a clean build of the tests and libraries takes about half the time. Names
# at file scope (anonymous namespaces, statics) must therefore be unique
# within a target. Off under a compiler launcher such as ccache: such builds compile
# each source alone, which is what an edit-and-build cycle wants, and which
# checks that each source includes what it uses.
#
# Precompiled headers (the standard headers, and in tests GoogleTest and
# GoogleMock) pay off only where each source is compiled alone: a unity
# batch parses those headers once anyway, and making the header costs more
# than the one parse it saves. So they are on only when neither a unity build
# nor a compiler launcher (which would compile every source that uses one
# itself instead of taking it from its cache) is in use. Each target makes
# its own: one shared between targets would have to be compiled with exactly
# the flags of every target using it, which differ (-pthread, package
# definitions), and clang refuses a mismatched one. A target of one or two
# sources gains nothing and goes without.
set(zt_unity_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(zt_unity_default OFF)
endif()
option(ZT_UNITY "Compile each target's sources in batches (unity build)" ${zt_unity_default})
set(CMAKE_UNITY_BUILD ${ZT_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
set(zt_pch_default OFF)
if(NOT ZT_UNITY AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(zt_pch_default ON)
endif()
option(ZT_PCH "Precompile the standard and test headers of each library and test program"
  ${zt_pch_default})

function(zt_precompile target header)
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(ZT_PCH AND count GREATER 2)
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/${header}>")
  endif()
endfunction()

# zt_library(NAME DIR <dir> [FLAT] [DEPS ...])
# A static library made of every .cpp/.c in <dir> and its subfolders (only
# <dir> itself with FLAT). Each platform folder and each app folder is one
# library, so that adding a file needs no edit here. DEPS name exactly the
# project libraries whose headers the library includes, each of a lower
# layer (ZT_LAYERS), and the outside packages it uses.
function(zt_library name)
  cmake_parse_arguments(ARG "FLAT" "DIR" "DEPS" ${ARGN})
  list(FIND ZT_LAYERS ${name} rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "${name} has no place in ZT_LAYERS (cmake/ZtTargets.cmake)")
  endif()
  set(links)
  foreach(dep ${ARG_DEPS})
    list(FIND ZT_LAYERS ${dep} dep_rank)
    if(dep_rank EQUAL -1)
      continue()
    endif()
    if(NOT dep_rank LESS rank)
      message(FATAL_ERROR "${name} may not link ${dep}: ${dep} is not in a lower layer (ZT_LAYERS)")
    endif()
    list(APPEND links ${dep})
  endforeach()
  if(ARG_FLAT)
    file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.c")
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.c")
  endif()
  add_library(${name} STATIC ${srcs})
  zt_precompile(${name} Precompiled.h)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${ARG_DIR})
  set_property(GLOBAL APPEND PROPERTY ZT_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY ZT_DIR_${name} ${dir})
  set_property(GLOBAL PROPERTY ZT_FLAT_${name} ${ARG_FLAT})
  set_property(GLOBAL PROPERTY ZT_LINKS_${name} ${links})
endfunction()

# zt_layering_check(): after every library is made. Writes what each library
# is (folder, links) for cmake/CheckLayering.cmake and runs that check before
# any library compiles, so that the build stops on an include of a library
# that the including one does not link (the layers forbid the link itself).
function(zt_layering_check)
  get_property(libs GLOBAL PROPERTY ZT_LIBRARIES)
  set(out "set(ZT_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(ZT_LIBS ${libs})\n")
  foreach(lib ${libs})
    get_property(dir GLOBAL PROPERTY ZT_DIR_${lib})
    get_property(flat GLOBAL PROPERTY ZT_FLAT_${lib})
    get_property(links GLOBAL PROPERTY ZT_LINKS_${lib})
    string(APPEND out "set(ZT_DIR_${lib} \"${dir}\")\nset(ZT_FLAT_${lib} ${flat})\n"
                      "set(ZT_LINKS_${lib} ${links})\n")
  endforeach()
  set(layers "${CMAKE_BINARY_DIR}/zt_layers.cmake")
  file(CONFIGURE OUTPUT ${layers} CONTENT "${out}")
  set(check ${CMAKE_COMMAND} -DLAYERS=${layers} -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayering.cmake)
  add_custom_target(zt_layering COMMAND ${check} COMMENT "Checking the includes against the layers" VERBATIM)
  foreach(lib ${libs})
    add_dependencies(${lib} zt_layering)
  endforeach()
  set_property(GLOBAL PROPERTY ZT_LAYERING_COMMAND ${check})
endfunction()

# zt_test(NAME DIR <dir> [FILTER <gtest filter>] DEPS ...): one GoogleTest
# program per test folder; FILTER limits which tests ctest runs.
function(zt_test name)
  cmake_parse_arguments(ARG "" "DIR;FILTER" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no test source in ${ARG_DIR}")
  endif()
  add_executable(${name} ${srcs})
  zt_precompile(${name} PrecompiledTest.h)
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
    PROPERTIES ENVIRONMENT "${env}" FIXTURES_REQUIRED zt_test_fonts)
endfunction()

# zt_bench(NAME SOURCES ... DEPS ...)
function(zt_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()
