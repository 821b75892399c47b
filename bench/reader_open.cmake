# reader_open: from opening a book at a remembered position to its first page.
#   build/bench/reader_open BOOK.epub [--chapter 5] [--repeat 5]
zt_bench(reader_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderOpen.cpp DEPS zt_reader)
