# symbols_chapter: a chapter of Chinese prose with tables drawn in box
# characters, arrows and shapes laid out into pages, against the same chapter
# with those characters replaced by ideographs; both are made from a text of
# poems. RunLength measures paragraphs of rules of three lengths in three
# frame widths.
#   build/bench/symbols_chapter ../shared/corpus/tang300.txt [benchmark flags]
if(TARGET zt_text)
  zt_bench(symbols_chapter SOURCES ${CMAKE_CURRENT_LIST_DIR}/SymbolsChapter.cpp
    DEPS zt_text benchmark::benchmark)
endif()
