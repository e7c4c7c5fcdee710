pictra_add_session_test(test_swaysession SESSION sway SOURCES test_swaysession.cpp
    LIBS pictra_ui TOOLS pictra_waylandpattern)
