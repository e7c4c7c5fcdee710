# What a Linux desktop installs beside the program: the AppStream metadata
# software centres show, the manual page, the bash completion, and the Debian
# package made of all of it by CPack (cpack -G DEB, or the package target).
include(GNUInstallDirs)

# The licence of the project (an SPDX name, with its text for the Debian
# copyright file), the address of its home page and of the screenshots in its
# public repository, and the date of this release.
set(PICTRA_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the project")
set(PICTRA_LICENSE_NAME "proprietary" CACHE STRING "Licence name in the Debian copyright file")
set(PICTRA_LICENSE_TEXT " All rights reserved." CACHE STRING "Licence text in the Debian copyright file")
set(PICTRA_HOMEPAGE "https://nemor-pictra.example/" CACHE STRING "Home page")
set(PICTRA_CONTACT "The Nemor Pictra developers <contact@nemor-pictra.example>"
    CACHE STRING "Maintainer of the package")
set(PICTRA_SCREENSHOT_BASE "https://nemor-pictra.example/source/raw/main/docs"
    CACHE STRING "Public address of the docs/ folder of the repository")
set(PICTRA_RELEASE_DATE "2026-12-22")
set(PICTRA_APPSTREAM_ID "org.nemor.Pictra")

set(pictra_packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(PICTRA_METAINFO ${pictra_packaging_out}/${PICTRA_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${PICTRA_APPSTREAM_ID}.metainfo.xml.in ${PICTRA_METAINFO}
    @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${pictra_packaging_out}/copyright @ONLY)

# The manual page and the changelog go in compressed, the way Debian keeps
# them (gzip -n: no name or time inside, so the same input gives the same
# bytes).
find_program(PICTRA_GZIP gzip REQUIRED)
set(PICTRA_MANPAGE ${pictra_packaging_out}/pictra.1.gz)
add_custom_command(
    OUTPUT ${PICTRA_MANPAGE} ${pictra_packaging_out}/changelog.gz
    COMMAND ${PICTRA_GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/pictra.1 > ${PICTRA_MANPAGE}
    COMMAND ${PICTRA_GZIP} -9n -c ${CMAKE_CURRENT_LIST_DIR}/changelog >
            ${pictra_packaging_out}/changelog.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pictra.1 ${CMAKE_CURRENT_LIST_DIR}/changelog
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(pictra_packaging_files ALL
    DEPENDS ${PICTRA_MANPAGE} ${pictra_packaging_out}/changelog.gz)

install(FILES ${PICTRA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PICTRA_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pictra.bash-completion
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME pictra)
install(FILES ${pictra_packaging_out}/copyright ${pictra_packaging_out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/nemor-pictra)

# The Debian package. Its dependencies are those of the binary
# (dpkg-shlibdeps), the Qt platform plugins the window starts on, and what
# the program calls at run time: the desktop portal on Wayland desktops, Qt's
# Japanese catalog, a Japanese font, the desktop's opener for the manual.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "nemor-pictra")
set(CPACK_PACKAGE_VENDOR "The Nemor Pictra developers")
set(CPACK_PACKAGE_CONTACT "${PICTRA_CONTACT}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "illustrated step-by-step guides of other programs")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PICTRA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_PREFIX "/usr")
# The files are staged under DESTDIR, which also keeps the install from
# rebuilding the MIME cache into the package: dpkg's triggers do that on the
# machine it is installed on.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# FFmpeg's libraries are opened by name when the first movie is made, so
# dpkg-shlibdeps does not see them: the package names them itself, by the
# major version (the number in the file name) the program was built against.
set(pictra_ffmpeg_depends "")
foreach(library avcodec avformat avutil swscale)
    get_filename_component(pictra_real "${pkgcfg_lib_FFMPEG_${library}}" REALPATH)
    if(NOT pictra_real MATCHES "lib${library}\\.so\\.([0-9]+)")
        message(FATAL_ERROR "cannot tell the version of lib${library} from ${pictra_real}")
    endif()
    set(pictra_package "lib${library}${CMAKE_MATCH_1}")
    if(library STREQUAL "avcodec")
        # Debian's build with the further codecs serves as well.
        set(pictra_package "${pictra_package} | lib${library}-extra${CMAKE_MATCH_1}")
    endif()
    string(APPEND pictra_ffmpeg_depends ", ${pictra_package}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins${pictra_ffmpeg_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "xdg-desktop-portal, xdg-desktop-portal-gtk | xdg-desktop-portal-backend, qt6-translations-l10n, fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "chromium | www-browser")
# The long description under the summary; CPack indents its lines and marks
# the empty one between the paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Nemor Pictra makes illustrated step-by-step guides of other programs. Pick
the window of the program to explain, place the speech balloon over the
spot, type the explanation into it and capture: each capture becomes a page
of the guide, with its picture, its number and its description.

Guides are saved as a .pictra project with a folder of pictures, and
exported as an HTML page with JPEG pictures, one HTML file, Markdown, PDF,
OpenDocument text, or an AVI, MP4, WebM or GIF movie. It works on X11 and
on Wayland desktops (through XWayland and the desktop portal).")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/;/\\\\.git/")
include(CPack)
