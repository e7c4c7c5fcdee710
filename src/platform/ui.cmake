target_sources(pictra_ui PRIVATE
    dialogframe.cpp
    messagebox.cpp
)
