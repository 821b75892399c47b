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
file(REMOVE_RECURSE "${ZT_TEST_FONT_DIR}")
file(MAKE_DIRECTORY "${ZT_TEST_FONT_DIR}")
foreach(font ${ZT_TEST_FONT_FILES})
  get_filename_component(name "${font}" NAME)
  file(CREATE_LINK "${font}" "${ZT_TEST_FONT_DIR}/${name}" SYMBOLIC)
endforeach()
set(ZT_TEST_FONTS "${CMAKE_BINARY_DIR}/test-fonts/fonts.conf")
configure_file("${CMAKE_SOURCE_DIR}/tests/fonts.conf.in" "${ZT_TEST_FONTS}" @ONLY)
