#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds
# the program there: executable, desktop entry, MIME type, icons and manual.
# Usage: check-install.sh BUILD_DIR
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
fail() { echo "check-install: $*" >&2; exit 1; }
[ -x "$prefix/bin/pictra" ] || fail "no bin/pictra"
entry="$prefix/share/applications/nemor-pictra.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec="pictra" %f' "$entry" || fail "desktop entry does not open files with pictra"
grep -qx 'MimeType=application/x-pictra;' "$entry" || fail "desktop entry lacks the MIME type"
grep -q '<glob pattern="\*.pictra"/>' "$prefix/share/mime/packages/nemor-pictra.xml" ||
    fail "no MIME type for *.pictra"
for size in 16 48 256; do
    for icon in apps/nemor-pictra mimetypes/application-x-pictra; do
        f="$prefix/share/icons/hicolor/${size}x${size}/$icon.png"
        [ -s "$f" ] || fail "no icon $f"
    done
done
[ -s "$prefix/share/nemor-pictra/manual/index.html" ] || fail "no manual"
echo "install ok"
