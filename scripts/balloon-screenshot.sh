#!/usr/bin/env bash
# Makes docs/balloon.png: the balloon with a tail and two lines of Japanese
# over a backdrop window, on its own Xvfb with openbox; and docs/balloon-en.png,
# the same in English.
# Usage: scripts/balloon-screenshot.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
demo=$build/tests/e2e/balloondemo
if [[ ! -x $demo ]]; then
    echo "balloon-screenshot: build the project first ($demo is missing)" >&2
    exit 1
fi
mkdir -p "$root/docs"
"$root/tests/e2e/with-x.sh" "$demo" --tail 4 --aim --backdrop 40,40 \
    --text '「保存」ボタンを押すと\nガイドがファイルに保存されます。' \
    --screenshot "$root/docs/balloon.png"
"$root/tests/e2e/with-x.sh" "$demo" --tail 4 --aim --backdrop 40,40 --english \
    --text 'Press "Save" to keep\nthe guide in a file.' \
    --screenshot "$root/docs/balloon-en.png"
echo "wrote $root/docs/balloon.png and $root/docs/balloon-en.png"
