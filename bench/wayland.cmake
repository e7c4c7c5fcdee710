# Run inside a Wayland session: see bench_wayland.cpp.
add_executable(bench_wayland bench_wayland.cpp)
target_link_libraries(bench_wayland PRIVATE pictra_ui Qt6::Test)
