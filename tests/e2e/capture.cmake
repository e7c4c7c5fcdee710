pictra_add_test(test_capture_x11 SOURCES test_capture_x11.cpp LIBS pictra_ui X11 TIMEOUT 240)
pictra_use_foreign_windows(test_capture_x11)
# The same run with Qt scaling every window: pictures stay in physical pixels.
pictra_add_scaled_runs(test_capture_x11 1.5 2)
# Other window managers: a compositing one with a GTK program that draws its
# own frame, and one that leaves the focus where it was when our window hides.
pictra_add_test(test_gtkframe_x11 WM xfwm4 SOURCES test_gtkframe_x11.cpp LIBS pictra_ui
    TIMEOUT 240)
pictra_use_foreign_windows(test_gtkframe_x11)
pictra_add_test(test_focus_x11 WM icewm SOURCES test_focus_x11.cpp LIBS pictra_ui TIMEOUT 240)
pictra_use_foreign_windows(test_focus_x11)
