pictra_add_test(test_filedialog SOURCES test_filedialog.cpp LIBS pictra_ui)
