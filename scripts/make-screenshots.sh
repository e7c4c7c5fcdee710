#!/usr/bin/env bash
# Makes the README's screenshots under a private Xvfb with openbox: builds the
# program and runs the end-to-end test of the main window, which leaves
# docs/mainwindow.png (the window with a guide of three pages and the balloon),
# then once more in English for docs/mainwindow-en.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target pictra test_mainwindow_e2e
mkdir -p docs
for lang in ja en; do
    PICTRA_SCREENSHOT_LANG=$lang PICTRA_SCREENSHOT_DIR="$PWD/docs" \
        ctest --test-dir "$build" -R '^test_mainwindow_e2e$' --output-on-failure
done
echo "made docs/mainwindow.png and docs/mainwindow-en.png"
