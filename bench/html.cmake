add_executable(bench_html bench_html.cpp)
target_link_libraries(bench_html PRIVATE pictra_core)
