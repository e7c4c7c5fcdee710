# The exports of the corpus at the codec's limit, beside cjpeg, a plain libjpeg
# loop and ffmpeg; their memory.
add_executable(bench_export bench_export.cpp)
target_link_libraries(bench_export PRIVATE pictra_core JPEG::JPEG)
add_dependencies(bench_export bench_corpus pictra)
