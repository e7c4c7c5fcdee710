pictra_add_test(test_views SOURCES test_views.cpp LIBS pictra_ui)
