# The desktop portal's screen-cast session and the PipeWire stream it shares,
# read without a display of its own.
pkg_check_modules(PIPEWIRE REQUIRED IMPORTED_TARGET GLOBAL libpipewire-0.3)
target_sources(pictra_core PRIVATE
    screencastportal.cpp
    screencaststream.cpp
)
target_link_libraries(pictra_core PUBLIC PkgConfig::PIPEWIRE)
