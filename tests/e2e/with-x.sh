#!/usr/bin/env bash
# Runs a command under a fresh Xvfb with openbox as its window manager, then
# stops both. Usage: with-x.sh COMMAND [ARGS...]
# WITH_X_SCREEN sets the screen (default 1280x1024x24).
set -u
screen=${WITH_X_SCREEN:-1280x1024x24}
tmp=$(mktemp -d)
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number on the given fd.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp +extension RANDR >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
done
exec 3>&-
num=$(head -n1 "$tmp/display")
if [ -z "$num" ]; then
    echo "with-x: Xvfb did not start" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$num"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

mkdir -p "$tmp/home/.config/openbox"
HOME="$tmp/home" openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

"$@"
status=$?
exit $status
