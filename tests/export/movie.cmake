pictra_add_test(test_moviefile SOURCES test_moviefile.cpp ffmpegtools.h LIBS pictra_core)
pictra_add_test(test_moviedialogs SOURCES test_moviedialogs.cpp LIBS pictra_ui)
pictra_add_test(test_movierecording SOURCES test_movierecording.cpp ffmpegtools.h LIBS pictra_ui)
pictra_add_test(test_aviexportcommand SOURCES test_aviexportcommand.cpp ffmpegtools.h LIBS pictra_core)
