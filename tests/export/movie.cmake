pictra_add_test(test_moviefile SOURCES test_moviefile.cpp ffmpegtools.h LIBS pictra_core)
pictra_add_test(test_movierecording SOURCES test_movierecording.cpp ffmpegtools.h LIBS pictra_ui)
pictra_add_test(test_aviexportcommand SOURCES test_aviexportcommand.cpp ffmpegtools.h LIBS pictra_core)
target_include_directories(test_aviexportcommand PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
