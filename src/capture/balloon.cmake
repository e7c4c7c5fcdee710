target_sources(pictra_core PRIVATE
    balloonfont.cpp
    balloongeometry.cpp
    balloonpaint.cpp
    balloontext.cpp
)
target_sources(pictra_ui PRIVATE
    ctutorialdlg.cpp
    systemmove.cpp
    taskbarhint.cpp
    x11connection.cpp
)
