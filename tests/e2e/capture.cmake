pictra_add_test(test_capture_x11 SOURCES test_capture_x11.cpp LIBS pictra_ui X11 TIMEOUT 240)
pictra_use_foreign_windows(test_capture_x11)
# The same run with Qt scaling every window by 2: pictures stay in physical pixels.
add_test(NAME test_capture_x11_scaled
    COMMAND ${PROJECT_SOURCE_DIR}/tests/e2e/with-x.sh $<TARGET_FILE:test_capture_x11>)
set(scaled_home ${PICTRA_TEST_HOME_ROOT}/test_capture_x11_scaled)
file(MAKE_DIRECTORY ${scaled_home}/config ${scaled_home}/data ${scaled_home}/cache)
set_tests_properties(test_capture_x11_scaled PROPERTIES
    TIMEOUT 240
    LABELS x11
    ENVIRONMENT "QT_SCALE_FACTOR=2;HOME=${scaled_home};XDG_CONFIG_HOME=${scaled_home}/config;XDG_DATA_HOME=${scaled_home}/data;XDG_CACHE_HOME=${scaled_home}/cache;PICTRA_TEST_HOME=${scaled_home}")
