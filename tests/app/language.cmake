pictra_add_test(test_interfacelanguage SOURCES test_interfacelanguage.cpp LIBS pictra_ui)
# What the program writes, through its command line, in each language.
pictra_add_test(test_languagefiles SOURCES test_languagefiles.cpp LIBS pictra_core TIMEOUT 180)
target_include_directories(test_languagefiles PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
add_dependencies(test_languagefiles pictra)
