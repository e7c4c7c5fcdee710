target_sources(pictra_core PRIVATE
    archive.cpp
    cdata.cpp
    cdatalist.cpp
    documentrules.cpp
    guidedocument.cpp
    guideinuse.cpp
    paths.cpp
    projectmessages.cpp
    picturefiles.cpp
    pictureloader.cpp
    picturethreads.cpp
    picturestore.cpp
    projectfile.cpp
    projectsave.cpp
    storedpicture.cpp
)
