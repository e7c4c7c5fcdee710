target_sources(pictra_core PRIVATE
    exportcommandline.cpp
)
