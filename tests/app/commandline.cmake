# The command line as the program reads it, its help, and the manual page and
# shell completion that describe it.
pictra_add_test(test_commandline SOURCES test_commandline.cpp LIBS pictra_core)
