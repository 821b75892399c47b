# launch_bench: the application's launch through its delegate to the first
# drawn frame of the shelf, cold (an empty data folder: the first-run import
# of the sample books) and warm (the data folder of an earlier launch).
#   build/bench/launch_bench [BOOKS_FOLDER] [benchmark flags]
zt_bench(launch_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/LaunchBench.cpp
  DEPS zt_application zt_bookshelf zt_store zt_host zt_net benchmark::benchmark)
add_dependencies(launch_bench zt_bundle)
target_compile_definitions(launch_bench PRIVATE ZT_BUNDLE_DIR="${ZT_BUNDLE_DIR}")
