# The pattern window: a foreign X client of our own for the real-display tests.
add_executable(pictra_patternwindow ${PROJECT_SOURCE_DIR}/tests/e2e/patternwindow.cpp)
target_link_libraries(pictra_patternwindow PRIVATE PkgConfig::XCB)

# Gives a real-display test the helpers that start and inspect foreign windows.
function(pictra_use_foreign_windows target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e/foreignwindow.cpp)
    target_compile_definitions(${target} PRIVATE
        PICTRA_PATTERN_WINDOW="$<TARGET_FILE:pictra_patternwindow>")
    add_dependencies(${target} pictra_patternwindow)
endfunction()

pictra_add_test(test_zpixmap SOURCES test_zpixmap.cpp LIBS pictra_core)
pictra_add_test(test_monitors SOURCES test_monitors.cpp LIBS pictra_core)
pictra_add_test(test_desktopchoice SOURCES test_desktopchoice.cpp LIBS pictra_ui)
pictra_add_test(test_x11desktop X11 SOURCES test_x11desktop.cpp LIBS pictra_ui)
pictra_use_foreign_windows(test_x11desktop)
