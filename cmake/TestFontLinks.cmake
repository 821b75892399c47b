# Makes the tests' font set follow its files: a folder of links to them
# (ZT_TEST_FONT_DIR) that fontconfig reads, with a cache of its own
# (ZT_TEST_FONT_CACHE). fontconfig trusts a folder's cache while the folder
# itself is unchanged, and a font package's upgrade changes the files the
# links lead to, not the folder: so the links are made anew, and the cache
# dropped, whenever a file's size or time differs from what they were made
# for (or the folder is missing).
#
# Included at configure time (cmake/TestFonts.cmake), and run before every
# test run as the fixture the tests require:
#   cmake -DZT_TEST_FONT_SET=<build>/test-fonts/set.cmake -P cmake/TestFontLinks.cmake
if(ZT_TEST_FONT_SET)
  include("${ZT_TEST_FONT_SET}")
endif()

set(zt_made_for "")
foreach(zt_font ${ZT_TEST_FONT_FILES})
  if(EXISTS "${zt_font}")
    file(SIZE "${zt_font}" zt_size)
    file(TIMESTAMP "${zt_font}" zt_time "%Y-%m-%dT%H:%M:%S" UTC)
    string(APPEND zt_made_for "${zt_font} ${zt_size} ${zt_time}\n")
  else()
    string(APPEND zt_made_for "${zt_font} missing\n")
  endif()
endforeach()

set(zt_stamp "${ZT_TEST_FONT_DIR}.made-for")
set(zt_was "")
if(EXISTS "${zt_stamp}")
  file(READ "${zt_stamp}" zt_was)
endif()
if(NOT IS_DIRECTORY "${ZT_TEST_FONT_DIR}" OR NOT zt_was STREQUAL zt_made_for)
  file(REMOVE_RECURSE "${ZT_TEST_FONT_DIR}" "${ZT_TEST_FONT_CACHE}")
  file(MAKE_DIRECTORY "${ZT_TEST_FONT_DIR}")
  foreach(zt_font ${ZT_TEST_FONT_FILES})
    get_filename_component(zt_name "${zt_font}" NAME)
    file(CREATE_LINK "${zt_font}" "${ZT_TEST_FONT_DIR}/${zt_name}" SYMBOLIC)
  endforeach()
  file(WRITE "${zt_stamp}" "${zt_made_for}")
endif()
