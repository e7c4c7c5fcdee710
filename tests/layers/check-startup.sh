#!/bin/sh
# The program does not load FFmpeg's libraries when it starts: they, and the
# codec libraries they need, are opened when the first movie is made.
# Argument: the program.
set -eu
needed=$(readelf -d "${1:?usage: check-startup.sh PROGRAM}" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no libraries listed for $1"; exit 1; }
bad=$(echo "$needed" | grep -E '^lib(avcodec|avformat|avutil|swscale|swresample)\.' || true)
if [ -n "$bad" ]; then
    echo "$1 loads at start: $(echo $bad)"
    exit 1
fi
echo "$1 needs $(echo "$needed" | wc -l) libraries, none of FFmpeg's"
