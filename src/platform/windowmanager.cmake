# What our own top-level windows ask of the X11 window manager: a move it
# carries out, and staying out of the taskbar.
target_sources(pictra_ui PRIVATE
    systemmove.cpp
    taskbarhint.cpp
    x11connection.cpp
)
