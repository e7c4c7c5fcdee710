# The wlroots screen copy, over the protocol client code that wayland-scanner
# makes from our description of the screen-copy protocol and from the
# xdg-output protocol of wayland-protocols.
set(gen ${CMAKE_CURRENT_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${gen})
set(protocol_sources "")
foreach(xml ${CMAKE_CURRENT_SOURCE_DIR}/wlr-screencopy-unstable-v1.xml
            ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml)
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(OUTPUT ${gen}/${name}-client-protocol.h ${gen}/${name}-protocol.c
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${gen}/${name}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${gen}/${name}-protocol.c
        DEPENDS ${xml} VERBATIM)
    list(APPEND protocol_sources ${gen}/${name}-client-protocol.h ${gen}/${name}-protocol.c)
endforeach()
add_library(pictra_wlprotocols STATIC ${protocol_sources})
target_include_directories(pictra_wlprotocols PUBLIC ${gen})
target_link_libraries(pictra_wlprotocols PUBLIC PkgConfig::WAYLAND)

target_sources(pictra_ui PRIVATE wlrscreencopy.cpp)
target_link_libraries(pictra_ui PUBLIC pictra_wlprotocols)
add_dependencies(pictra_ui pictra_wlprotocols)
