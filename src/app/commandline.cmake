target_sources(pictra_core PRIVATE
    commandline.cpp
    headlesscommand.cpp
)
