target_sources(pictra_core PRIVATE
    moviefile.cpp
)
