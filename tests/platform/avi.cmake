pictra_add_test(test_aviwriter SOURCES test_aviwriter.cpp LIBS pictra_core)
