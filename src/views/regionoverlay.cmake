# The frozen screen on which a target region is chosen (Wayland desktops).
target_sources(pictra_ui PRIVATE cregionoverlay.cpp)
