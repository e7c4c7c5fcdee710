target_sources(pictra_core PRIVATE
    aviexportcommand.cpp
    cavirecorder.cpp
    movieexport.cpp
    moviefile.cpp
    movierecording.cpp
)
