#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program.
# Only packages that are missing are installed, so a prepared machine pays nothing.
set -euo pipefail

# What building and running needs (lupdate and lrelease make the catalogs of
# the other languages; the XTest library lets the step-recording benchmark click).
build_pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
    libxcb1-dev libxcb-ewmh-dev libxcb-icccm4-dev libxcb-shape0-dev libxcb-xfixes0-dev
    libxcb-shm0-dev libxcb-xinput-dev libxcb-keysyms1-dev libxcb-randr0-dev libwayland-dev wayland-protocols
    libpipewire-0.3-dev
    libxcb-xtest0-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libjpeg62-turbo-dev libpng-dev libfontconfig-dev
    fonts-noto-cjk qt6-translations-l10n qt6-l10n-tools)
# What the test suite needs on top: an X server, window managers (openbox; xfwm4
# with its compositor and its settings service on a session bus; icewm), foreign
# windows (a GTK program among them), a browser for the exported page, ffmpeg
# for the movie, cmark, poppler and unzip to read the Markdown, PDF and ODT
# exports back, img2pdf and feh to measure the PDF export and the opening of
# large guides against, and two Japanese
# input methods (with the locale sources to
# make their locale); for the Wayland sessions a headless sway and GNOME Shell
# with XWayland, PipeWire, the desktop portals, grim, foot and D-Bus buses of
# their own; for the Debian package, CPack's dependency finder, lintian, the
# validators of the desktop entry and the AppStream metadata, man and bash's
# completion.
test_pkgs=(xvfb openbox xfwm4 xfconf dbus-daemon dbus-bin icewm x11-utils x11-apps xdotool xterm
    gtk-3-examples ffmpeg cmark poppler-utils unzip img2pdf feh chromium clang libclang-rt-14-dev llvm imagemagick libjpeg-turbo-progs
    ibus ibus-mozc fcitx5 fcitx5-mozc fcitx5-frontend-qt6 locales
    sway xwayland grim foot pipewire wireplumber
    xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
    gnome-shell xdg-desktop-portal-gnome libglib2.0-bin util-linux
    dpkg-dev fakeroot file lintian appstream desktop-file-utils man-db bash-completion)

want=("${build_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then
    want+=("${test_pkgs[@]}")
fi

missing=()
for p in "${want[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
