target_sources(pictra_ui PRIVATE dialogfields.cpp)
