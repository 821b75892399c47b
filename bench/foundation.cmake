zt_bench(bench_foundation
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FoundationBench.cpp
  DEPS zt_foundation benchmark::benchmark benchmark::benchmark_main)
