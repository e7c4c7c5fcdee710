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
# The commands of another process (pictra --target, --pick, --capture).
pictra_add_test(test_commands_x11 SOURCES test_commands_x11.cpp LIBS pictra_ui X11 TIMEOUT 180)
pictra_use_foreign_windows(test_commands_x11)
add_dependencies(test_commands_x11 pictra)
# The commands over the Wayland desktop layer copying through the portal: the
# stand-in portal on a bus of the test's own.
pictra_add_test(test_portalcapture_x11 SOURCES test_portalcapture_x11.cpp LIBS pictra_ui X11
    TIMEOUT 180)
target_compile_definitions(test_portalcapture_x11 PRIVATE
    PICTRA_STANDIN_PORTAL="$<TARGET_FILE:pictra_standinportal>")
add_dependencies(test_portalcapture_x11 pictra_standinportal)
pictra_use_foreign_windows(test_portalcapture_x11)
# The same over the portal's screen-cast stream: the stand-in portal sharing a
# node of the tests' PipeWire source, on a PipeWire daemon of the test's own.
pictra_add_test(test_screencastcapture_x11 SOURCES test_screencastcapture_x11.cpp LIBS pictra_ui
    X11 TIMEOUT 180)
target_compile_definitions(test_screencastcapture_x11 PRIVATE
    PICTRA_STANDIN_PORTAL="$<TARGET_FILE:pictra_standinportal>"
    PICTRA_PW_PATTERN="$<TARGET_FILE:pictra_pwpattern>")
add_dependencies(test_screencastcapture_x11 pictra_standinportal pictra_pwpattern)
# A page captured again from the Edit menu, undone and redone.
pictra_add_test(test_recapture_x11 SOURCES test_recapture_x11.cpp LIBS pictra_ui X11 TIMEOUT 180)
pictra_use_foreign_windows(test_recapture_x11)
