target_sources(pictra_core PRIVATE
    sizefields.cpp
)
target_sources(pictra_core PRIVATE
    htmlexport.cpp
    htmlexportcommand.cpp
    pagepicture.cpp
    exportbudget.cpp
    utf8text.cpp
)
target_sources(pictra_ui PRIVATE
    cexportdlg.cpp
    cexportprogressdlg.cpp
    exportcommand.cpp
)
