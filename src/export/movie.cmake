target_sources(pictra_core PRIVATE
    aviexportcommand.cpp
    moviefile.cpp
)
target_sources(pictra_ui PRIVATE
    cavirecorder.cpp
    ccompressordlg.cpp
    cmoviedlg.cpp
    movieexport.cpp
    movierecording.cpp
)
