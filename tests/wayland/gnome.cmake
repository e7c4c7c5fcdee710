pictra_add_session_test(test_gnomesession SESSION gnome SOURCES test_gnomesession.cpp
    LIBS pictra_ui TOOLS pictra_waylandpattern)
