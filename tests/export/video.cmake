pictra_add_test(test_videoexport SOURCES test_videoexport.cpp ffmpegtools.h LIBS pictra_core)
pictra_add_test(test_gifpalette SOURCES test_gifpalette.cpp LIBS pictra_core)
target_include_directories(test_videoexport PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
