pictra_add_test(test_cimage SOURCES test_cimage.cpp LIBS pictra_core)
pictra_add_test(test_codepage SOURCES test_codepage.cpp LIBS pictra_core)
pictra_add_test(test_fileinuse SOURCES test_fileinuse.cpp LIBS pictra_core)
