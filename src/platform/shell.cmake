target_sources(pictra_core PRIVATE
    appicons.cpp
    recentfilelist.cpp
    shellregistration.cpp
)
target_sources(pictra_ui PRIVATE
    commondialogs.cpp
)
target_sources(pictra_ui PRIVATE
    keyindicators.cpp
)
