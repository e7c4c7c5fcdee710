pictra_add_test(test_capturecommands SOURCES test_capturecommands.cpp LIBS pictra_core)
pictra_add_test(test_regiondrag SOURCES test_regiondrag.cpp LIBS pictra_core)
pictra_add_test(test_pagerender SOURCES test_pagerender.cpp LIBS pictra_core)
target_include_directories(test_pagerender PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
