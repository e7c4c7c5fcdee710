target_sources(pictra_core PRIVATE
    bmpfile.cpp
    cimage.cpp
    codepage.cpp
    fileerror.cpp
    memorylimit.cpp
    regularfile.cpp
)
