target_sources(pictra_core PRIVATE stagedfile.cpp)
