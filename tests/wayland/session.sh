# Shared by with-sway.sh and with-gnome.sh: a fresh desktop session for one
# command, run as an unprivileged user, torn down afterwards.
#
# session_main KIND COMMAND [ARGS...]
#   The outer half (as the caller): makes the session folder, copies what the
#   session user must run, and starts the inner half as that user inside a
#   D-Bus session bus of its own. The inner half (session_inner_KIND, defined
#   by the calling script) starts the desktop, runs the command there and
#   stops the desktop again. Run as root, the whole session runs in PID and
#   mount namespaces of its own: nothing it started outlives it, and it has a
#   private /tmp (the wlroots screenshot portal, for one, always writes the
#   same file there, which sessions side by side would otherwise share).
#
# Environment for the caller:
#   WITH_SESSION_TOOLS  executables (paths, separated by spaces) to copy into
#                       the session's bin/ folder, which comes first on PATH
#   WITH_SESSION_KEEP=1 keeps the session folder (logs, config) after the run
# The command runs with HOME, XDG_RUNTIME_DIR and the XDG folders inside the
# session folder, SESSION_DIR naming it and SESSION_LOGS the folder of the
# desktop's logs. Variables named PICTRA_*, QT_*, ASAN_*, LSAN_*, UBSAN_*,
# WITH_SWAY_*, WITH_GNOME_*, LANG and LC_* are passed on; all others are left
# behind.

session_log() { echo "$SESSION_KIND-session: $*" >&2; }

# Waits up to $2 tenths of a second for the command in $1 to succeed.
session_wait_for() {
    local i
    for ((i = 0; i < $2; i++)); do
        eval "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

session_outer() {
    local kind=$1 script=$2
    shift 2
    local tmp
    # Not under /tmp, which the session gets a fresh one of.
    tmp=$(mktemp -d "${WITH_SESSION_BASE:-/var/tmp}/pictra-$kind.XXXXXX") || exit 1
    chmod 755 "$tmp"
    local s=$tmp/session
    mkdir -p "$s"/{home,run,bin,config,data,cache,logs}

    # What the session user runs must be readable by it wherever the build
    # tree lives: the scripts, the command and the named tools are copied.
    cp "$script" "$(dirname "$script")/session.sh" "$tmp"/
    local cmd=("$@")
    if [[ "${cmd[0]}" == */* ]]; then
        cp "${cmd[0]}" "$s/bin/" || exit 1
        cmd[0]="$s/bin/$(basename "${cmd[0]}")"
    fi
    local tool
    for tool in ${WITH_SESSION_TOOLS:-}; do
        cp "$tool" "$s/bin/" || exit 1
    done

    local pass=()
    local name
    while IFS= read -r name; do
        pass+=("$name=${!name}")
    done < <(compgen -e | grep -E '^(PICTRA_|QT_|ASAN_|LSAN_|UBSAN_|WITH_SWAY_|WITH_GNOME_|LANG$|LC_)')
    # A suppression file outside the session user's reach is copied.
    local i
    for i in "${!pass[@]}"; do
        if [[ "${pass[$i]}" =~ ^LSAN_OPTIONS=(.*)suppressions=([^:]+)(.*)$ ]]; then
            cp "${BASH_REMATCH[2]}" "$tmp/lsan.supp" 2>/dev/null &&
                pass[$i]="LSAN_OPTIONS=${BASH_REMATCH[1]}suppressions=$tmp/lsan.supp${BASH_REMATCH[3]}"
        fi
    done

    local as=() ns=()
    if [[ $(id -u) -eq 0 ]]; then
        chown -R nobody:nogroup "$s"
        as=(runuser -u nobody --)
        if unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
            ns=(unshare --pid --fork --kill-child --mount-proc
                sh -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp &&
                    mkdir -m 1777 /tmp/.X11-unix /tmp/.ICE-unix && exec "$@"' sh)
        fi
    fi
    chmod 700 "$s" "$s/run" "$s/home"

    # The session bus and what it starts see the session's folders too.
    "${ns[@]}" "${as[@]}" env -i PATH="$s/bin:/usr/local/bin:/usr/bin:/bin" \
        TERM="${TERM:-dumb}" SESSION_DIR="$s" HOME="$s/home" XDG_RUNTIME_DIR="$s/run" \
        XDG_CONFIG_HOME="$s/config" XDG_DATA_HOME="$s/data" XDG_CACHE_HOME="$s/cache" \
        SHELL=/bin/sh "${pass[@]}" \
        dbus-run-session -- bash "$tmp/$(basename "$script")" --inner "${cmd[@]}"
    local status=$?

    if [[ "${WITH_SESSION_KEEP:-0}" == 1 ]]; then
        session_log "kept $tmp"
    else
        rm -rf "$tmp"
    fi
    return $status
}

# The environment every inner half starts from.
session_inner_env() {
    local s=$SESSION_DIR
    export HOME=$s/home XDG_RUNTIME_DIR=$s/run XDG_CONFIG_HOME=$s/config
    export XDG_DATA_HOME=$s/data XDG_CACHE_HOME=$s/cache SESSION_LOGS=$s/logs
    export XDG_SESSION_TYPE=wayland
    # The session user may have no login shell (nobody has nologin); terminals need one.
    export SHELL=/bin/sh
    unset DISPLAY WAYLAND_DISPLAY
}

# Ends each process id given: SIGTERM, then SIGKILL after $SESSION_GRACE
# tenths of a second (default 30).
session_stop() {
    local pid
    for pid in "$@"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$@"; do
        [ -n "$pid" ] || continue
        session_wait_for "! kill -0 $pid" "${SESSION_GRACE:-30}" || kill -9 "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}

session_main() {
    SESSION_KIND=$1
    local script=$2
    shift 2
    if [ "${1:-}" = "--inner" ]; then
        shift
        session_inner_env
        "session_inner_$SESSION_KIND" "$@"
        return $?
    fi
    if [ $# -eq 0 ]; then
        session_log "usage: $(basename "$script") COMMAND [ARGS...]"
        return 2
    fi
    session_outer "$SESSION_KIND" "$script" "$@"
}
