target_sources(pictra_core PRIVATE
    capturecommands.cpp
    ctargetwnd.cpp
    targetsize.cpp
)
