target_sources(pictra_core PRIVATE
    exportbudget.cpp
    exportcommand.cpp
    htmlexport.cpp
    htmlexportcommand.cpp
    pagefile.cpp
    pagepicture.cpp
    sizefields.cpp
    utf8text.cpp
)
