target_sources(pictra_core PRIVATE
    infocommand.cpp
)
target_sources(pictra_ui PRIVATE
    displaycheck.cpp
    placeholderwindow.cpp
)
