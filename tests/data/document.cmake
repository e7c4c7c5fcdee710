pictra_add_test(test_document SOURCES test_document.cpp LIBS pictra_ui)
