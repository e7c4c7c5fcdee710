pictra_add_test(test_uilanguage SOURCES test_uilanguage.cpp LIBS pictra_core)
# Every text of the sources has an English translation, none left unfinished.
pictra_add_test(test_catalog SOURCES test_catalog.cpp LIBS pictra_core)
target_compile_definitions(test_catalog PRIVATE PICTRA_LUPDATE="${PICTRA_LUPDATE}")
