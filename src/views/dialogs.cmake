# The dialogs of the capture and export commands, and the export command's
# host made of them.
target_sources(pictra_ui PRIVATE
    ccompressordlg.cpp
    cdocumentexportdlg.cpp
    cexportdlg.cpp
    cexportprogressdlg.cpp
    cworkprogressdlg.cpp
    clinkedsizedlg.cpp
    cmoviedlg.cpp
    csizedlg.cpp
    exportdialogs.cpp
)
