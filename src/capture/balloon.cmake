target_sources(pictra_core PRIVATE
    balloonfont.cpp
    balloongeometry.cpp
    balloonpaint.cpp
    balloontext.cpp
)
