target_sources(pictra_core PRIVATE headlessexport.cpp)
