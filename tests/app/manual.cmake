pictra_add_test(test_manual SOURCES test_manual.cpp LIBS pictra_core)
add_dependencies(test_manual pictra pictra_manual pictra_resources)
