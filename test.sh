#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first a Release build,
# then the same suite built with address and undefined-behaviour sanitizers,
# then a short fuzzing run of each file reader (project files, pictures).
# Environment: PICTRA_FUZZ_SECONDS (seconds per reader, default 30; 0 skips
# the fuzzing runs),
# PICTRA_SKIP_SANITIZE=1 skips the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh --test

jobs=$(nproc)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)

run_suite() { # build folder, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" "${generator[@]}" "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    # Tests without a display run side by side; those on a real X server each
    # start their own Xvfb and window manager and depend on timing, so only a
    # few run at once, and one that fails under load gets a second try.
    (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout 600 -LE 'x11|wayland')
    (cd "$dir" && ctest --output-on-failure --parallel 3 --timeout 600 -L x11 \
        --repeat until-pass:2)
    # The same for the tests inside headless Wayland sessions (sway, GNOME Shell).
    (cd "$dir" && ctest --output-on-failure --parallel 2 --timeout 600 -L wayland \
        --repeat until-pass:2)
}

echo "== Release build and tests"
run_suite build -DCMAKE_BUILD_TYPE=Release

if [[ "${PICTRA_SKIP_SANITIZE:-0}" != 1 ]]; then
    echo "== Sanitizer build and tests"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPICTRA_SANITIZE=ON -DPICTRA_BENCH=OFF
    unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
fi

seconds=${PICTRA_FUZZ_SECONDS:-30}
if [[ "$seconds" != 0 ]]; then
    CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPICTRA_FUZZ=ON >/dev/null
    cmake --build build-fuzz --parallel "$jobs" --target fuzz_projectfile fuzz_picture
    # Each reader from its own seeds: project files, then picture files.
    for pair in projectfile:corpus picture:corpus-picture; do
        target=${pair%%:*}
        seeds=${pair#*:}
        echo "== Fuzzing the $target reader for ${seconds}s"
        corpus=build-fuzz/$seeds
        mkdir -p "$corpus"
        cp -n fuzz/"$seeds"/* "$corpus"/
        log=build-fuzz/fuzz-$target.log
        ./build-fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -rss_limit_mb=1024 \
            -max_len=4096 -print_final_stats=1 "$corpus" 2>"$log" ||
            { tail -50 "$log"; echo "fuzzing the $target reader found a failure"; exit 1; }
        grep -E "stat::number_of_executed_units" "$log" || true
    done
fi
echo "== All tests passed"
