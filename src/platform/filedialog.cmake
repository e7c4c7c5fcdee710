target_sources(pictra_ui PRIVATE filedialog.cpp)
