target_sources(pictra_core PRIVATE
    balloonappearance.cpp
    capturesettings.cpp
    commandtable.cpp
    infocommand.cpp
)
target_sources(pictra_ui PRIVATE
    caboutdlg.cpp
    capturecontrols.cpp
    cmainframe.cpp
    commandservice.cpp
    cpictraapp.cpp
    displaycheck.cpp
    editmenu.cpp
    framecapturehost.cpp
    languagemenu.cpp
)
# The font configuration read at start-up on a thread of its own.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
target_sources(pictra_ui PRIVATE startupfonts.cpp)
target_link_libraries(pictra_ui PRIVATE PkgConfig::FONTCONFIG)
