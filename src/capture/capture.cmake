target_sources(pictra_core PRIVATE
    capturecommands.cpp
    ctargetwnd.cpp
    targetsize.cpp
)
target_sources(pictra_ui PRIVATE
    csizedlg.cpp
    framecapture.cpp
)
