target_sources(pictra_core PRIVATE
    bmpfile.cpp
    cimage.cpp
    codepage.cpp
    fileerror.cpp
    fileinuse.cpp
    filecopy.cpp
    filestamp.cpp
    memorylimit.cpp
    memoryreuse.cpp
    overwrite.cpp
    regularfile.cpp
)
