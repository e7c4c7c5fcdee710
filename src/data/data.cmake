target_sources(pictra_core PRIVATE
    archive.cpp
    cdata.cpp
    cdatalist.cpp
    paths.cpp
    projectmessages.cpp
    projectfile.cpp
)
