pictra_add_test(test_jpegencoder SOURCES test_jpegencoder.cpp LIBS pictra_core)
target_include_directories(test_jpegencoder PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
