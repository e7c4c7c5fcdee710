#!/bin/sh
# The libraries a program linked with the whole display-free library needs
# directly: none of Qt Widgets, X11 or Wayland may be among them. Argument:
# the program.
set -eu
needed=$(readelf -d "${1:?usage: check-core.sh PROGRAM}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no libraries listed for $1"; exit 1; }
bad=$(echo "$needed" | grep -E '^lib(Qt6Widgets|Qt6XcbQpa|xcb|X11|wayland-client)' || true)
if [ -n "$bad" ]; then
    echo "pictra_core needs $(echo $bad)"
    exit 1
fi
echo "pictra_core needs only: $(echo $needed)"
