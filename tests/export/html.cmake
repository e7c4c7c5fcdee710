pictra_add_test(test_sizefields SOURCES tst_sizefields.cpp LIBS pictra_core)
