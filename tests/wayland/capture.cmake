# The program itself in each session: the balloon, the target region and the
# commands of another process, against the compositor's own screen copy.
foreach(session sway gnome)
    pictra_add_session_test(test_${session}capture SESSION ${session}
        SOURCES test_waylandcapture.cpp LIBS pictra_ui TOOLS pictra pictra_waylandpattern
        ENV QT_QPA_PLATFORM=xcb TIMEOUT 240)
endforeach()
target_compile_definitions(test_gnomecapture PRIVATE PICTRA_SESSION_GNOME)
# GNOME's screen sharing asks which monitor to share, which nobody answers in
# the headless session: the program keeps to the screenshot portal there.
set_property(TEST test_gnomecapture APPEND PROPERTY ENVIRONMENT PICTRA_SCREENCAST=0)
