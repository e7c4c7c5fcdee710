target_sources(pictra_core PRIVATE
    sizefields.cpp
)
