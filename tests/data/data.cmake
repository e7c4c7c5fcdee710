pictra_add_test(test_archive SOURCES test_archive.cpp LIBS pictra_core)
pictra_add_test(test_cdata SOURCES test_cdata.cpp LIBS pictra_core)
pictra_add_test(test_projectfile SOURCES test_projectfile.cpp LIBS pictra_core)
pictra_add_test(test_paths SOURCES test_paths.cpp LIBS pictra_core)
