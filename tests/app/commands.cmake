# The commands to the running program, over a bus of the test's own.
pictra_add_test(test_commandservice SOURCES test_commandservice.cpp LIBS pictra_ui)
add_dependencies(test_commandservice pictra)
pictra_add_test(test_capturesettings SOURCES test_capturesettings.cpp LIBS pictra_core)
