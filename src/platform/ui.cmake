target_sources(pictra_ui PRIVATE
    messagebox.cpp
)
