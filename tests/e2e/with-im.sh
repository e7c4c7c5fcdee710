#!/usr/bin/env bash
# Runs a program under a real Japanese input method, ibus or fcitx5, each with
# Mozc, on a fresh Xvfb with openbox (with-x.sh) and in a ja_JP.UTF-8 locale,
# then stops all of it. Mozc refuses to run as root, so under root everything
# runs as the user "nobody", in a private folder of its own that holds a copy
# of the program, with its own home, runtime folder and session bus.
# Usage: with-im.sh ibus|fcitx5 PROGRAM [ARGS...]
set -u

# Ends the processes whose environment holds the line $1 (what the input
# method starts on its own, such as Mozc's server, inherits it), then the
# further process ids given, and waits until they are gone.
end_processes() {
    local mark=$1 dir pid alive
    shift
    local pids=("$@")
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [ "$pid" = $$ ] || [ "$pid" = "$PPID" ] && continue
        if { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qxF "$mark"; then
            pids+=("$pid")
        fi
    done
    [ ${#pids[@]} -eq 0 ] && return
    kill "${pids[@]}" 2>/dev/null
    for _ in $(seq 100); do
        alive=
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && alive=1
        done
        [ -z "$alive" ] && return
        sleep 0.05
    done
    kill -KILL "${pids[@]}" 2>/dev/null
}

# Inside the run, on the X display that with-x.sh has started: the input
# method, then the program.
if [ "${1:-}" = --inner ]; then
    shift
    framework=$1
    shift
    # The session bus and what it starts write to a log; the program writes
    # to the test's own output.
    exec 2>&7 7>&-
    export PICTRA_IM_RUN=$HOME
    started=()
    trap 'end_processes "PICTRA_IM_RUN=$HOME" "${started[@]}"' EXIT
    ready=
    case $framework in
    ibus)
        # Mozc starts in hiragana, not in direct input.
        mkdir -p "$XDG_CONFIG_HOME/mozc"
        cat >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto" <<'MOZC'
engines {
  name: "mozc-jp"
  longname: "Mozc"
  layout: "default"
  layout_variant: ""
  layout_option: ""
  rank: 80
}
active_on_launch: True
MOZC
        ibus-daemon --daemonize --replace --xim >"$HOME/im.log" 2>&1
        for _ in $(seq 150); do
            ibus engine mozc-jp >/dev/null 2>&1
            if [ "$(ibus engine 2>/dev/null)" = mozc-jp ]; then
                ready=1
                break
            fi
            sleep 0.2
        done
        export QT_IM_MODULE=ibus
        ;;
    fcitx5)
        # Mozc in the one group, on in every new input context.
        mkdir -p "$XDG_CONFIG_HOME/fcitx5"
        cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
PROFILE
        cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'CONFIG'
[Behavior]
ActiveByDefault=True
ShareInputState=All
CONFIG
        fcitx5 --disable=notificationitem,kimpanel >"$HOME/im.log" 2>&1 &
        started+=($!)
        for _ in $(seq 150); do
            if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null |
                grep -q 'boolean true'; then
                ready=1
                break
            fi
            sleep 0.2
        done
        export QT_IM_MODULE=fcitx
        ;;
    esac
    if [ -z "$ready" ]; then
        echo "with-im: $framework did not start" >&2
        cat "$HOME/im.log" >&2
        exit 1
    fi
    export PICTRA_INPUT_METHOD=$framework
    "$@"
    exit $?
fi

framework=${1:-}
case $framework in
ibus) need=(ibus-daemon ibus) ;;
fcitx5) need=(fcitx5) ;;
*)
    echo "usage: with-im.sh ibus|fcitx5 PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac
shift
program=$1
shift
for tool in "${need[@]}" Xvfb openbox xprop xdotool localedef dbus-run-session dbus-send; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-im: $tool is missing (scripts/install-deps.sh --test installs it)" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/run" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/bin" "$tmp/locale"
chmod 700 "$tmp/run"
# localedef warns with a non-zero status too; the locale made is what counts.
localedef -i ja_JP -f UTF-8 "$tmp/locale/ja_JP.UTF-8" 2>"$tmp/localedef.log"
if [ ! -s "$tmp/locale/ja_JP.UTF-8/LC_CTYPE" ]; then
    cat "$tmp/localedef.log" >&2
    exit 1
fi
here=$(dirname "$0")
cp "$program" "$tmp/bin/"
cp "$0" "$here/with-x.sh" "$tmp/"
# The sanitizer build's suppressions, where the run's user can read them.
sanitizer_env=()
for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    value=${!var:-}
    [ -z "$value" ] && continue
    if [[ $value =~ suppressions=([^:]+) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
        cp "${BASH_REMATCH[1]}" "$tmp/$var.supp"
        value=${value/${BASH_REMATCH[1]}/$tmp/$var.supp}
    fi
    sanitizer_env+=("$var=$value")
done

run_as=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody "$tmp"
    run_as=(runuser -u nobody --)
fi
"${run_as[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$tmp/home" TMPDIR="$tmp" \
    XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
    XDG_CACHE_HOME="$tmp/cache" PICTRA_TEST_HOME="$tmp/home" LOCPATH="$tmp/locale" \
    LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 "${sanitizer_env[@]}" \
    dbus-run-session -- bash "$tmp/with-x.sh" bash "$tmp/with-im.sh" --inner "$framework" \
    "$tmp/bin/$(basename "$program")" "$@" 7>&2 2>"$tmp/session.log"
status=$?
end_processes "HOME=$tmp/home"
if [ $status -ne 0 ]; then
    echo "with-im: the session's log:" >&2
    tail -40 "$tmp/session.log" >&2
fi
exit $status
