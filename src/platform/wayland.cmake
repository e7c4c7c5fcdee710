# Wayland sessions: what the session is, the desktop portal's screen copy,
# sway's window rectangles and the cut of a layout picture. None of it needs a
# display of its own.
target_sources(pictra_core PRIVATE
    layoutcopy.cpp
    portalrequest.cpp
    portalscreenshot.cpp
    sessiontype.cpp
    swayipc.cpp
)
