# Whole-book conversion and pagination: build/bench/paginate BOOK.epub
if(TARGET zt_text)
  zt_bench(paginate
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Paginate.cpp
            ${CMAKE_SOURCE_DIR}/tests/platform/text/EpubFolder.cpp
    DEPS zt_text PkgConfig::MINIZIP PkgConfig::XML2)
endif()
