# The screenshot-like pages and guides the export benchmarks run on.
add_executable(bench_corpus bench_corpus.cpp)
target_link_libraries(bench_corpus PRIVATE pictra_core Qt6::Widgets)
target_compile_definitions(bench_corpus PRIVATE PICTRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
