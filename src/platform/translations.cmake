target_sources(pictra_core PRIVATE qttranslations.cpp)
