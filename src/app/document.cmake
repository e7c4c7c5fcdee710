target_sources(pictra_ui PRIVATE cpictradoc.cpp)
