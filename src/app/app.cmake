target_sources(pictra_core PRIVATE
    balloonappearance.cpp
    commandtable.cpp
    infocommand.cpp
)
target_sources(pictra_ui PRIVATE
    caboutdlg.cpp
    cmainframe.cpp
    commandservice.cpp
    cpictraapp.cpp
    displaycheck.cpp
    editmenu.cpp
    framecapturehost.cpp
    languagemenu.cpp
)
