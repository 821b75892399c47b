# book_open: opens each EPUB given on the command line in a temporary sandbox.
zt_bench(book_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/BookOpen.cpp DEPS zt_books)
