# bench_bounded_replies: peak memory of the HTTP client and the archive
# unpacking against the stand-in's hostile replies.
zt_bench(bench_bounded_replies
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoundedRepliesBench.cpp
  DEPS zt_net zt_books zt_service benchmark::benchmark benchmark::benchmark_main)
