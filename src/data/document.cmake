target_sources(pictra_core PRIVATE
    documentrules.cpp
)
target_sources(pictra_ui PRIVATE
    cpictradoc.cpp
)
