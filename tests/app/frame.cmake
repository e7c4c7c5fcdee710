pictra_add_test(test_mainframe SOURCES test_mainframe.cpp LIBS pictra_ui)
