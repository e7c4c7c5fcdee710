target_sources(pictra_core PRIVATE exportargs.cpp)
