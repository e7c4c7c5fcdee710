pictra_add_test(test_largeguide SOURCES test_largeguide.cpp LIBS pictra_ui)
target_include_directories(test_largeguide PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
pictra_add_test(test_largeguide_x11 SOURCES test_largeguide_x11.cpp LIBS pictra_ui X11 TIMEOUT 180)
target_include_directories(test_largeguide_x11 PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
