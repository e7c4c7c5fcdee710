pictra_add_test(test_mainframe SOURCES test_mainframe.cpp LIBS pictra_ui)
pictra_add_test(test_mainwindow_e2e SOURCES test_mainwindow_e2e.cpp LIBS pictra_core X11 TIMEOUT 120)
pictra_add_test(test_keyindicators SOURCES test_keyindicators.cpp LIBS pictra_ui X11 TIMEOUT 60)
