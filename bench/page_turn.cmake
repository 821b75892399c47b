# page_turn: the frame time of one page turn in the reader (the filled sheet
# and every frame of the slide drawn), in portrait and landscape, at scale 1
# and at the scale of the window on a 4K display.
#   build/bench/page_turn BOOK.epub [benchmark flags]
zt_bench(page_turn SOURCES ${CMAKE_CURRENT_LIST_DIR}/PageTurn.cpp
  DEPS zt_reader zt_host benchmark::benchmark)
add_dependencies(page_turn zt_bundle)
target_compile_definitions(page_turn PRIVATE ZT_BUNDLE_DIR="${ZT_BUNDLE_DIR}")
