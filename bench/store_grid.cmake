# store_grid: the store's book grid drawn while it scrolls through 240
# books (frame time), and a page of 24 books from the reply to drawn cells.
zt_bench(store_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreGridBench.cpp
  DEPS zt_store zt_host benchmark::benchmark benchmark::benchmark_main)
add_dependencies(store_grid zt_bundle)
target_compile_definitions(store_grid PRIVATE ZT_BUNDLE_DIR="${ZT_BUNDLE_DIR}")
