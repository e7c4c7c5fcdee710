pictra_add_test(test_document SOURCES test_document.cpp LIBS pictra_ui)
target_include_directories(test_document PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
