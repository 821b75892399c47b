# shelf_bench: the bookshelf's frame time while a shelf of 200 books scrolls
# and while a book is dragged over it, and the first-run import of the
# sample books.
#   build/bench/shelf_bench [BOOKS_FOLDER] [benchmark flags]
zt_bench(shelf_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShelfBench.cpp
  DEPS zt_bookshelf zt_host benchmark::benchmark)
add_dependencies(shelf_bench zt_bundle)
target_compile_definitions(shelf_bench PRIVATE ZT_BUNDLE_DIR="${ZT_BUNDLE_DIR}")
