target_sources(pictra_core PRIVATE
    documentrules.cpp
    guideinuse.cpp
)
target_sources(pictra_ui PRIVATE
    cpictradoc.cpp
)
