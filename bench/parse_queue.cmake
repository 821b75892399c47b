# parse_queue: pages of 24 store books through the parse queue (parse, cache
# write, notification on the main thread), in pages per second.
zt_bench(bench_parse_queue SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParseQueueBench.cpp
  DEPS zt_dataprovider benchmark::benchmark benchmark::benchmark_main)
