# The one-file exports: one-file HTML, Markdown, PDF and ODT, over the pages,
# without any display.
target_sources(pictra_core PRIVATE
    documentexport.cpp
    documentpicture.cpp
    exportpages.cpp
    exporttask.cpp
    exporttext.cpp
    markdownexport.cpp
    odtexport.cpp
    singlehtmlexport.cpp
)
# PNG pictures written by libpng straight from their rows, as Qt's writer
# would write them, stopped quietly once larger than the JPEG.
find_package(PNG REQUIRED GLOBAL)
target_link_libraries(pictra_core PRIVATE PNG::PNG)
target_sources(pictra_core PRIVATE
    pdfexport.cpp
    pdflayout.cpp
)
