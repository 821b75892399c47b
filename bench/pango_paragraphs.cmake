# pango_paragraphs: chapters whose paragraphs go through Pango's layout
# (Chinese with a character no font has, and Arabic), set into pages and
# drawn, at paragraph lengths of 2,500 to 20,000 characters.
#   build/bench/pango_paragraphs ../shared/corpus/tang300.txt [benchmark flags]
if(TARGET zt_text)
  zt_bench(pango_paragraphs SOURCES ${CMAKE_CURRENT_LIST_DIR}/PangoParagraphs.cpp
    DEPS zt_text benchmark::benchmark)
endif()
