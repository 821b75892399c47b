# The tests' font set: a folder of links to the font files scripts/setup
# installs, and a fontconfig configuration that reads that folder only
# (tests/fonts.conf.in). ZT_TEST_FONTS names the configuration; the test
# programs and fuzz targets set FONTCONFIG_FILE to it before they start.
set(ZT_TEST_FONT_FILES
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
  /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc
  /usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf)
set(ZT_TEST_FONT_DIR "${CMAKE_BINARY_DIR}/test-fonts/files")
set(ZT_TEST_FONT_CACHE "${CMAKE_BINARY_DIR}/test-fonts/cache")
set(ZT_TEST_FONTS "${CMAKE_BINARY_DIR}/test-fonts/fonts.conf")
configure_file("${CMAKE_SOURCE_DIR}/tests/fonts.conf.in" "${ZT_TEST_FONTS}" @ONLY)

# The links to the files, made now and checked again before every test run
# (the fixture "zt_test_fonts", which every test that reads fonts requires),
# so that a font package's upgrade reaches the tests without a re-configure.
set(ZT_TEST_FONT_SET "${CMAKE_BINARY_DIR}/test-fonts/set.cmake")
file(CONFIGURE OUTPUT "${ZT_TEST_FONT_SET}" CONTENT
  "set(ZT_TEST_FONT_FILES \"@ZT_TEST_FONT_FILES@\")
set(ZT_TEST_FONT_DIR \"@ZT_TEST_FONT_DIR@\")
set(ZT_TEST_FONT_CACHE \"@ZT_TEST_FONT_CACHE@\")\n" @ONLY)
include("${CMAKE_SOURCE_DIR}/cmake/TestFontLinks.cmake")
add_test(NAME TestFontSet.FollowsItsFiles
  COMMAND ${CMAKE_COMMAND} -DZT_TEST_FONT_SET=${ZT_TEST_FONT_SET}
          -P ${CMAKE_SOURCE_DIR}/cmake/TestFontLinks.cmake)
set_tests_properties(TestFontSet.FollowsItsFiles PROPERTIES FIXTURES_SETUP zt_test_fonts)
