target_sources(pictra_ui PRIVATE ctutorialdlg.cpp)
