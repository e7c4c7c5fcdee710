# The time from a click to its page while recording steps; the click is made
# through the X server's XTest extension.
pkg_check_modules(XCB_XTEST IMPORTED_TARGET xcb-xtest)
if(XCB_XTEST_FOUND)
    add_executable(bench_steps bench_steps.cpp)
    target_link_libraries(bench_steps PRIVATE pictra_ui PkgConfig::XCB_XTEST)
endif()
