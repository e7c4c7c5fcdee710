pictra_add_session_test(test_swaysession SESSION sway SOURCES test_swaysession.cpp
    LIBS pictra_ui TOOLS pictra_waylandpattern)
pictra_add_session_test(test_swayoutputs SESSION sway SOURCES test_swayoutputs.cpp
    LIBS pictra_ui TOOLS pictra_waylandpattern ENV WITH_SWAY_OUTPUTS=2)
