#!/usr/bin/env bash
# Builds the Debian package of the build folder with CPack and checks it as a
# Debian machine would see it: its control fields, the files it installs
# (unpacked into a temporary root), lintian, the metadata validators on the
# installed files, the installed program without any display, the bash
# completion, and an install and purge with dpkg in an empty root that leaves
# nothing behind.
# Usage: check-package.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
complain() { echo "check-package: $*" >&2; status=1; }
die() { echo "check-package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; die "cpack failed"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || die "cpack made no .deb"

# Control fields: the library packages found from the binary and FFmpeg's,
# which it opens by name, the Qt platform plugins, and the run-time
# recommendations.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$(dpkg-deb -f "$deb" Package)" = nemor-pictra ] || complain "package name"
for dep in libqt6core6 libqt6widgets6 libqt6dbus6 libxcb1 libavcodec libavformat libavutil libswscale \
    libjpeg62-turbo libc6 qt6-qpa-plugins; do
    grep -q "$dep" <<<"$depends" || complain "Depends lacks $dep: $depends"
done
for rec in xdg-desktop-portal qt6-translations-l10n fonts-noto-cjk; do
    grep -q "$rec" <<<"$recommends" || complain "Recommends lacks $rec: $recommends"
done

root=$work/root
dpkg-deb -x "$deb" "$root" || die "dpkg-deb -x failed"
for f in usr/bin/pictra \
    usr/share/applications/nemor-pictra.desktop \
    usr/share/metainfo/org.nemor.Pictra.metainfo.xml \
    usr/share/mime/packages/nemor-pictra.xml \
    usr/share/icons/hicolor/48x48/apps/nemor-pictra.png \
    usr/share/icons/hicolor/256x256/apps/nemor-pictra.png \
    usr/share/icons/hicolor/48x48/mimetypes/application-x-pictra.png \
    usr/share/man/man1/pictra.1.gz \
    usr/share/bash-completion/completions/pictra \
    usr/share/nemor-pictra/manual/index.html \
    usr/share/doc/nemor-pictra/copyright \
    usr/share/doc/nemor-pictra/changelog.gz; do
    [ -s "$root/$f" ] || complain "the package lacks /$f"
done
# Only the files of the program: no MIME cache made at build time (dpkg's
# triggers make it on the machine), nothing of the build tree.
extra=$(cd "$root" && find . -type f | grep -Ev '^\./usr/(bin/pictra|share/(applications|metainfo|mime/packages|icons/hicolor|man/man1|bash-completion/completions|nemor-pictra/manual|doc/nemor-pictra)/)')
[ -z "$extra" ] || complain "unexpected files in the package: $extra"
file -b "$root/usr/bin/pictra" | grep -q "stripped" && ! file -b "$root/usr/bin/pictra" | grep -q "not stripped" ||
    complain "the program is not stripped"

# lintian: no error. The warnings and notes it may give are printed.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
    complain "lintian reports errors"
fi

"$source/tests/packaging/check-metadata.sh" \
    "$root/usr/share/applications/nemor-pictra.desktop" \
    "$root/usr/share/metainfo/org.nemor.Pictra.metainfo.xml" \
    "$root/usr/share/man/man1/pictra.1.gz" || complain "installed metadata"

# The installed program, with no display at all.
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
version=$("${nodisplay[@]}" "$root/usr/bin/pictra" --version) || complain "--version failed"
[ "$version" = "pictra $(dpkg-deb -f "$deb" Version)" ] || complain "--version printed: $version"
"${nodisplay[@]}" "$root/usr/bin/pictra" --help | grep -q -- '--export OUT FILE' ||
    complain "--help does not list --export"

# The bash completion: options, then only .pictra files (and folders).
if [ -f /usr/share/bash-completion/bash_completion ]; then
    mkdir -p "$work/files/sub"
    touch "$work/files/a.pictra" "$work/files/b.txt"
    completion=$(cd "$work/files" && bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        complete_line() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
            COMPREPLY=(); _pictra pictra "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            echo "${COMPREPLY[*]}"; }
        complete_line pictra --exp
        complete_line pictra ""
        complete_line pictra --export o.pdf g.pictra --paper ""
    ' _ "$root/usr/share/bash-completion/completions/pictra")
    mapfile -t lines <<<"$completion"
    [ "${lines[0]}" = "--export" ] || complain "completion of --exp: ${lines[0]}"
    [[ " ${lines[1]} " == *" a.pictra "* && " ${lines[1]} " == *" sub"* && " ${lines[1]} " != *"b.txt"* ]] ||
        complain "completion of files: ${lines[1]}"
    [ "${lines[2]}" = "a4 letter" ] || complain "completion of --paper: ${lines[2]}"
else
    complain "bash-completion is not installed"
fi

# dpkg in an empty root of its own: the package installs (its libraries are
# not there, hence --force-depends) and its purge leaves no file behind.
droot=$work/dpkgroot
mkdir -p "$droot/var/lib/dpkg/info" "$droot/var/lib/dpkg/updates" "$droot/var/lib/dpkg/triggers"
touch "$droot/var/lib/dpkg/status" "$droot/var/lib/dpkg/available"
before=$(cd "$droot" && find . ! -path './var/lib/dpkg*' | sort)
dpkg --root="$droot" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; complain "dpkg -i failed"; }
[ -x "$droot/usr/bin/pictra" ] || complain "dpkg -i installed no program"
dpkg --root="$droot" --force-depends --force-not-root --log=/dev/null --purge nemor-pictra >>"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; complain "dpkg --purge failed"; }
after=$(cd "$droot" && find . ! -path './var/lib/dpkg*' | sort)
[ "$before" = "$after" ] || complain "the purge left behind: $(diff <(echo "$before") <(echo "$after") | grep '^>')"

[ $status -eq 0 ] && echo "package ok"
exit $status
