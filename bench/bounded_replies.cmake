# bench_bounded_replies: peak memory of the HTTP client and the archive
# unpacking against the stand-in's hostile replies.
if(TARGET zt_net AND TARGET zt_service AND TARGET zt_books)
  zt_bench(bench_bounded_replies
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoundedRepliesBench.cpp
    DEPS zt_net zt_books zt_service benchmark::benchmark benchmark::benchmark_main)
endif()
