target_sources(pictra_core PRIVATE
    capturecommands.cpp
    ctargetwnd.cpp
    pagerender.cpp
    regiondrag.cpp
    targetsize.cpp
)
