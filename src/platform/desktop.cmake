target_sources(pictra_core PRIVATE
    monitors.cpp
    zpixmap.cpp
)
target_sources(pictra_ui PRIVATE
    desktop.cpp
    intfield.cpp
    pause.cpp
    screenpixels.cpp
    waylanddesktop.cpp
    x11desktop.cpp
    x11screencopy.cpp
)
