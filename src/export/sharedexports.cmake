# The export command's branch and the command line of the one-file formats.
target_sources(pictra_core PRIVATE
    sharedexport.cpp
    sharedexportbranch.cpp
    sharedexportcommand.cpp
)
