zt_bench(bench_net
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/NetBench.cpp
  DEPS zt_net zt_service benchmark::benchmark benchmark::benchmark_main)
