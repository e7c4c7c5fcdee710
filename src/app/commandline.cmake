target_sources(pictra_core PRIVATE
    commandbus.cpp
    commandline.cpp
    headlesscommand.cpp
)
