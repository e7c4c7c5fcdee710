# The desktop entry, MIME type and icons, made at build time by a small tool
# from the code the program registers itself with, and installed under share/
# where desktops look for them.
add_executable(pictra_makeresources ${PROJECT_SOURCE_DIR}/res/makeresources.cpp)
target_link_libraries(pictra_makeresources PRIVATE pictra_core)
set(pictra_share ${CMAKE_BINARY_DIR}/share)
add_custom_command(
    OUTPUT ${pictra_share}/applications/nemor-pictra.desktop
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${pictra_share}
    COMMAND pictra_makeresources ${pictra_share}
    DEPENDS pictra_makeresources
    COMMENT "Making the desktop entry, MIME type and icons")
add_custom_target(pictra_resources ALL DEPENDS ${pictra_share}/applications/nemor-pictra.desktop)
include(GNUInstallDirs)
install(DIRECTORY ${pictra_share}/ DESTINATION ${CMAKE_INSTALL_DATADIR})
# Desktops read MIME types from their compiled cache: rebuild it, unless the
# install goes into a staging folder for a package.
install(CODE [[
    if(NOT DEFINED ENV{DESTDIR} OR "$ENV{DESTDIR}" STREQUAL "")
        find_program(update_mime update-mime-database)
        if(update_mime)
            execute_process(COMMAND ${update_mime} "${CMAKE_INSTALL_PREFIX}/share/mime")
        endif()
    endif()
]])
