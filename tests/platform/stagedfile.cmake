pictra_add_test(test_stagedfile SOURCES test_stagedfile.cpp LIBS pictra_core)
