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
target_sources(pictra_core PRIVATE
    pdfexport.cpp
    pdflayout.cpp
)
