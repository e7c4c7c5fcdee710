# The balloon's edit box and the page list's label editor under a real Japanese
# input method: once with ibus and once with fcitx5, both with Mozc.
add_executable(test_inputmethod_x11 test_inputmethod_x11.cpp)
target_link_libraries(test_inputmethod_x11 PRIVATE pictra_ui Qt6::Test)
foreach(framework ibus fcitx5)
    add_test(NAME test_inputmethod_${framework}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with-im.sh ${framework}
            $<TARGET_FILE:test_inputmethod_x11>)
    # Both run Mozc as the same user; side by side, the ibus run stops
    # composing in its window (Mozc's server is found by user), so they take
    # turns.
    set_tests_properties(test_inputmethod_${framework} PROPERTIES TIMEOUT 240 LABELS x11
        RESOURCE_LOCK mozc)
endforeach()
