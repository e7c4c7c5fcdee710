add_test(NAME test_install COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check-install.sh ${CMAKE_BINARY_DIR})
set_tests_properties(test_install PROPERTIES ENVIRONMENT
    "HOME=${PICTRA_TEST_HOME_ROOT}/test_install;XDG_DATA_HOME=${PICTRA_TEST_HOME_ROOT}/test_install/data")
