# Whole-book conversion and pagination: build/bench/paginate BOOK.epub
#
# The long-novel input (41 chapters, 880,000 characters in long paragraphs,
# made from the corpus poems) is built on demand, not committed:
#   cmake --build build --target long_novel paginate
#   build/bench/paginate build/bench/long-novel.epub
#   bench/paginate-vs-mutool.sh -r 5 build/bench/long-novel.epub ../shared/corpus/*.en.epub ...
if(TARGET zt_reader AND TARGET zt_text)
  zt_bench(paginate SOURCES ${CMAKE_CURRENT_LIST_DIR}/Paginate.cpp
            ${CMAKE_CURRENT_LIST_DIR}/StyledTextDump.cpp DEPS zt_reader zt_books zt_text)
endif()
if(TARGET zt_long_novel)
  set(long_novel "${CMAKE_CURRENT_BINARY_DIR}/long-novel.epub")
  add_custom_command(
    OUTPUT ${long_novel}
    COMMAND $<TARGET_FILE:zt_long_novel> ${ZT_CORPUS_DIR} ${long_novel}
    DEPENDS zt_long_novel ${ZT_CORPUS_DIR}/tang300.txt ${ZT_CORPUS_DIR}/song100.txt
    COMMENT "Making the long-novel benchmark book ${long_novel}"
    VERBATIM)
  add_custom_target(long_novel DEPENDS ${long_novel})
endif()
