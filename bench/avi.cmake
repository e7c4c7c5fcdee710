add_executable(bench_avi bench_avi.cpp)
target_link_libraries(bench_avi PRIVATE pictra_core)
