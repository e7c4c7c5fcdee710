target_sources(pictra_core PRIVATE
    capturecommands.cpp
    ctargetwnd.cpp
    regiondrag.cpp
    targetsize.cpp
)
