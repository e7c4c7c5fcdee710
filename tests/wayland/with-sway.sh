#!/usr/bin/env bash
# Runs a command inside a fresh headless sway session, then ends the session.
# Usage: with-sway.sh COMMAND [ARGS...]
#
# The session: sway on the headless backend with the pixman renderer,
# WITH_SWAY_OUTPUTS outputs (default 1) HEADLESS-1, HEADLESS-2, ... of
# WITH_SWAY_OUTPUT each (default 1600x900), side by side from 0,0, XWayland,
# PipeWire and WirePlumber, and the desktop portals (xdg-desktop-portal with
# its wlr backend for the screen and its gtk backend for the Access interface
# that the screenshot portal asks), started by D-Bus activation. The command
# sees WAYLAND_DISPLAY, DISPLAY and SWAYSOCK. See session.sh for the user, the
# folders and the variables passed on.
set -u
. "$(dirname "$0")/session.sh"

session_inner_sway() {
    local s=$SESSION_DIR logs=$SESSION_LOGS
    export XDG_CURRENT_DESKTOP=sway:GNOME
    export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman

    # The outputs side by side, the first at 0,0.
    local size=${WITH_SWAY_OUTPUT:-1600x900} outputs=${WITH_SWAY_OUTPUTS:-1} i
    mkdir -p "$XDG_CONFIG_HOME/sway" "$XDG_CONFIG_HOME/xdg-desktop-portal-wlr"
    for ((i = 1; i <= outputs; i++)); do
        echo "output HEADLESS-$i resolution $size position $(((i - 1) * ${size%x*})) 0"
    done >"$XDG_CONFIG_HOME/sway/config"
    cat >>"$XDG_CONFIG_HOME/sway/config" <<CONF
xwayland enable
default_border none
default_floating_border none
focus_follows_mouse no
exec env >$s/sway.env.part && mv $s/sway.env.part $s/sway.env
CONF
    cat >"$XDG_CONFIG_HOME/xdg-desktop-portal-wlr/config" <<CONF
[screencast]
chooser_type=none
output_name=HEADLESS-1
CONF

    pipewire >"$logs/pipewire.log" 2>&1 &
    local pipewire=$!
    session_wait_for "test -S $XDG_RUNTIME_DIR/pipewire-0" 50 ||
        session_log "PipeWire did not start (see its log)"
    wireplumber >"$logs/wireplumber.log" 2>&1 &
    local wireplumber=$!

    sway -c "$XDG_CONFIG_HOME/sway/config" >"$logs/sway.log" 2>&1 &
    local sway=$!
    if ! session_wait_for "test -s $s/sway.env" 100; then
        session_log "sway did not start:"
        tail -20 "$logs/sway.log" >&2
        session_stop "$wireplumber" "$pipewire" "$sway"
        return 1
    fi
    local name
    for name in WAYLAND_DISPLAY DISPLAY SWAYSOCK; do
        export "$(grep -m1 "^$name=" "$s/sway.env")"
    done
    # The headless backend starts with one output; the config places the others.
    for ((i = 2; i <= outputs; i++)); do
        swaymsg create_output >/dev/null
    done
    session_wait_for "[ \$(swaymsg -t get_outputs | grep -c '\"name\": \"HEADLESS') -ge $outputs ]" 50 ||
        session_log "sway made fewer than $outputs outputs"
    dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY SWAYSOCK XDG_RUNTIME_DIR \
        XDG_CURRENT_DESKTOP XDG_SESSION_TYPE HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME

    "$@"
    local status=$?

    session_stop "$sway" "$wireplumber" "$pipewire"
    return $status
}

session_main sway "$0" "$@"
