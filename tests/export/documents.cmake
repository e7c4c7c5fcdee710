# The one-file exports, read back by real programs: Chromium, cmark, poppler,
# LibreOffice's file format as a zip.
foreach(t test_singlehtmlexport test_markdownexport test_pdfexport test_odtexport
        test_documentpicture)
    pictra_add_test(${t} SOURCES ${t}.cpp LIBS pictra_core)
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
endforeach()
set_tests_properties(test_singlehtmlexport PROPERTIES TIMEOUT 300)
pictra_add_test(test_sharedexportbranch SOURCES test_sharedexportbranch.cpp LIBS pictra_core)
target_include_directories(test_sharedexportbranch PRIVATE ${PROJECT_SOURCE_DIR}/tests/common)
pictra_add_test(test_pdflayout SOURCES test_pdflayout.cpp LIBS pictra_core)
