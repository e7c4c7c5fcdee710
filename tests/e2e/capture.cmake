pictra_add_test(test_capture_x11 SOURCES test_capture_x11.cpp LIBS pictra_ui X11 TIMEOUT 240)
pictra_use_foreign_windows(test_capture_x11)
# The same run with Qt scaling every window: pictures stay in physical pixels.
pictra_add_scaled_runs(test_capture_x11 1.5 2)
