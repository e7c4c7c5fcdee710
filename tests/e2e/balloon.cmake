# A program that shows the balloon over a backdrop window: for trying it by hand
# and for making the picture in docs/ (scripts/balloon-screenshot.sh).
add_executable(balloondemo balloondemo.cpp)
target_link_libraries(balloondemo PRIVATE pictra_ui Qt6::Test)
pictra_add_test(test_balloon_x11 SOURCES test_balloon_x11.cpp LIBS pictra_ui X11 TIMEOUT 180)
pictra_add_test(test_balloonplace_x11 X11 SOURCES test_balloonplace_x11.cpp LIBS pictra_ui
    TIMEOUT 180)
pictra_use_foreign_windows(test_balloonplace_x11)
pictra_add_scaled_runs(test_balloonplace_x11 1.5 2)
