# Run inside a Wayland session: see bench_wayland.cpp.
add_executable(bench_wayland bench_wayland.cpp)
target_link_libraries(bench_wayland PRIVATE pictra_ui Qt6::Test)
# The stand-in portal and PipeWire source of the tests, for the stream path.
if(TARGET pictra_standinportal AND TARGET pictra_pwpattern)
    target_compile_definitions(bench_wayland PRIVATE
        PICTRA_STANDIN_PORTAL="$<TARGET_FILE:pictra_standinportal>"
        PICTRA_PW_PATTERN="$<TARGET_FILE:pictra_pwpattern>")
    add_dependencies(bench_wayland pictra_standinportal pictra_pwpattern)
else()
    target_compile_definitions(bench_wayland PRIVATE
        PICTRA_STANDIN_PORTAL="pictra_standinportal" PICTRA_PW_PATTERN="pictra_pwpattern")
endif()
