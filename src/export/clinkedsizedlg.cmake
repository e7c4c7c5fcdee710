target_sources(pictra_ui PRIVATE clinkedsizedlg.cpp)
