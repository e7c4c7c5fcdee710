pictra_add_test(test_moviefile SOURCES test_moviefile.cpp ffmpegtools.h LIBS pictra_core)
