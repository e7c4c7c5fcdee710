target_sources(pictra_ui PRIVATE
    cnameview.cpp
    cpictraview.cpp
)
