pictra_add_test(test_sizefields SOURCES tst_sizefields.cpp LIBS pictra_core)
pictra_add_test(test_htmlexport SOURCES tst_htmlexport.cpp LIBS pictra_core)
