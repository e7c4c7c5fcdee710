# The stand-in desktop portal: the tests' own Screenshot service on a bus.
add_executable(pictra_standinportal ${CMAKE_CURRENT_SOURCE_DIR}/standinportal.cpp)
target_link_libraries(pictra_standinportal PRIVATE Qt6::Core Qt6::Gui Qt6::DBus)

pictra_add_test(test_portalscreenshot SOURCES test_portalscreenshot.cpp LIBS pictra_core)
target_compile_definitions(test_portalscreenshot PRIVATE
    PICTRA_STANDIN_PORTAL="$<TARGET_FILE:pictra_standinportal>")
add_dependencies(test_portalscreenshot pictra_standinportal)

pictra_add_test(test_sessiontype SOURCES test_sessiontype.cpp LIBS pictra_core)
pictra_add_test(test_swayipc SOURCES test_swayipc.cpp LIBS pictra_core)
pictra_add_test(test_layoutcopy SOURCES test_layoutcopy.cpp LIBS pictra_core)
pictra_add_test(test_wlrscreencopy SOURCES test_wlrscreencopy.cpp LIBS pictra_ui)

# The desktop portal's screen-cast session and its PipeWire stream: the
# stand-in portal sharing a node of the tests' own PipeWire source, on a
# PipeWire daemon and bus of the test's own.
add_executable(pictra_pwpattern ${CMAKE_CURRENT_SOURCE_DIR}/pwpattern.cpp)
target_link_libraries(pictra_pwpattern PRIVATE PkgConfig::PIPEWIRE)

pictra_add_test(test_screencast SOURCES test_screencast.cpp LIBS pictra_core TIMEOUT 180)
target_compile_definitions(test_screencast PRIVATE
    PICTRA_STANDIN_PORTAL="$<TARGET_FILE:pictra_standinportal>"
    PICTRA_PW_PATTERN="$<TARGET_FILE:pictra_pwpattern>")
add_dependencies(test_screencast pictra_standinportal pictra_pwpattern)
