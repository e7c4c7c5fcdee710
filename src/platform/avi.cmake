target_sources(pictra_core PRIVATE aviframe.cpp aviwriter.cpp)
