#!/usr/bin/env bash
# Runs a command inside a fresh headless GNOME Shell session, then ends it.
# Usage: with-gnome.sh COMMAND [ARGS...]
#
# The session: gnome-shell --headless --wayland with one virtual monitor of
# WITH_GNOME_MONITOR (default 1600x900), XWayland, the desktop portals
# (xdg-desktop-portal with its gnome backend) started by D-Bus activation, and
# a private, empty system bus (gnome-shell will not start without one). Before
# it starts, banners, animations, the idle delay and the screen lock are
# turned off; once up, it leaves the overview it starts in. The command sees
# WAYLAND_DISPLAY, DISPLAY and XAUTHORITY (XWayland's). See session.sh for the
# user, the folders and the variables passed on.
set -u
. "$(dirname "$0")/session.sh"

# The command line of the XWayland that gnome-shell started, once it runs.
gnome_xwayland_args() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        if [[ "$(cat /proc/"$child"/comm 2>/dev/null)" == Xwayland ]]; then
            tr '\0' '\n' </proc/"$child"/cmdline
            return 0
        fi
    done
    return 1
}

session_inner_gnome() {
    local s=$SESSION_DIR logs=$SESSION_LOGS
    export XDG_CURRENT_DESKTOP=GNOME

    cat >"$s/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$s/run/system_bus_socket</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --nofork --config-file="$s/system-bus.conf" >"$logs/system-bus.log" 2>&1 &
    local systembus=$!
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$s/run/system_bus_socket"
    session_wait_for "test -S $s/run/system_bus_socket" 50 ||
        session_log "the private system bus did not start"

    gsettings set org.gnome.desktop.notifications show-banners false
    gsettings set org.gnome.desktop.interface enable-animations false
    gsettings set org.gnome.desktop.session idle-delay 0
    gsettings set org.gnome.desktop.screensaver lock-enabled false

    gnome-shell --headless --wayland --virtual-monitor "${WITH_GNOME_MONITOR:-1600x900}" \
        >"$logs/gnome-shell.log" 2>&1 &
    local shell=$!
    # Up once the shell answers on the bus; a shell that died is not waited for.
    session_wait_for "! kill -0 $shell || { test -S $XDG_RUNTIME_DIR/wayland-0 &&
        gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method org.freedesktop.DBus.Peer.Ping; }" 300
    if ! kill -0 "$shell" 2>/dev/null || ! test -S "$XDG_RUNTIME_DIR/wayland-0"; then
        session_log "gnome-shell did not start:"
        tail -20 "$logs/gnome-shell.log" >&2
        SESSION_GRACE=30 session_stop "$shell" "$systembus"
        return 1
    fi
    export WAYLAND_DISPLAY=wayland-0

    # XWayland runs on demand: a first X client starts it.
    local xargs=""
    if ! session_wait_for "gnome_xwayland_args $shell" 100; then
        session_log "gnome-shell started no XWayland"
    else
        xargs=$(gnome_xwayland_args "$shell")
        export DISPLAY XAUTHORITY
        DISPLAY=$(grep -m1 '^:[0-9]' <<<"$xargs")
        XAUTHORITY=$(grep -A1 -x -- '-auth' <<<"$xargs" | tail -1)
    fi

    # The shell opens the overview as it starts; it is closed once it stays closed.
    gnome_overview_closed() {
        gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive \
            "<false>" >/dev/null || return 1
        sleep 0.3
        gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
            --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive |
            grep -q false
    }
    session_wait_for gnome_overview_closed 50 || session_log "the overview stays open"
    dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY XDG_RUNTIME_DIR \
        XDG_CURRENT_DESKTOP XDG_SESSION_TYPE HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
        DBUS_SYSTEM_BUS_ADDRESS

    "$@"
    local status=$?

    # gnome-shell may not end on SIGTERM: it gets SIGKILL after a few seconds.
    SESSION_GRACE=30 session_stop "$shell" "$systembus"
    return $status
}

session_main gnome "$0" "$@"
