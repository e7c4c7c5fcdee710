#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the program.
# Usage: ./run.sh [guide.pictra]
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" --target pictra
exec ./build/pictra "$@"
