# Whole-book conversion and pagination: build/bench/paginate BOOK.epub
if(TARGET zt_books AND TARGET zt_text)
  zt_bench(paginate SOURCES ${CMAKE_CURRENT_LIST_DIR}/Paginate.cpp DEPS zt_books zt_text)
endif()
