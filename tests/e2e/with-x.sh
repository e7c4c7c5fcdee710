#!/usr/bin/env bash
# Runs a command under a fresh Xvfb with a window manager, then stops both.
# Usage: with-x.sh COMMAND [ARGS...]
# WITH_X_SCREEN sets the screen (default 1280x1024x24).
# WITH_X_WM chooses the window manager: openbox (the default), xfwm4 (with its
# compositor on, on a session bus of its own) or icewm.
set -u
screen=${WITH_X_SCREEN:-1280x1024x24}
wm_name=${WITH_X_WM:-openbox}
tmp=$(mktemp -d)
cleanup() {
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null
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

# The window manager keeps its settings in a home of its own.
wmhome="$tmp/home"
mkdir -p "$wmhome/.config/openbox" "$wmhome/.icewm"
wmenv=(env HOME="$wmhome" XDG_CONFIG_HOME="$wmhome/.config" XDG_DATA_HOME="$wmhome/.local/share"
    XDG_CACHE_HOME="$wmhome/.cache")
case "$wm_name" in
openbox)
    "${wmenv[@]}" openbox --sm-disable >"$tmp/wm.log" 2>&1 &
    wm=$!
    ;;
xfwm4)
    # xfwm4 reads its settings over the session bus, which starts xfconfd.
    "${wmenv[@]}" dbus-daemon --session --nofork --nopidfile --print-address=4 \
        4>"$tmp/bus" >"$tmp/bus.log" 2>&1 &
    bus=$!
    for _ in $(seq 100); do
        [ -s "$tmp/bus" ] && break
        sleep 0.05
    done
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/bus")
    export DBUS_SESSION_BUS_ADDRESS
    "${wmenv[@]}" xfwm4 --compositor=on --sm-client-disable >"$tmp/wm.log" 2>&1 &
    wm=$!
    ;;
icewm)
    "${wmenv[@]}" icewm >"$tmp/wm.log" 2>&1 &
    wm=$!
    ;;
*)
    echo "with-x: unknown window manager $wm_name" >&2
    exit 1
    ;;
esac
# Some window managers take a while: wait until one has taken the screen.
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "with-x: $wm_name did not start" >&2
    cat "$tmp/wm.log" >&2
    exit 1
fi

"$@"
status=$?
exit $status
