#!/usr/bin/env bash
# Installs what a fresh Debian or Ubuntu machine is missing, then configures and builds.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
    cmake ninja-build g++
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libgl-dev
    fonts-arphic-uming python3-fonttools # for resources/make-font.py, which cuts the face
    xvfb xauth xdotool imagemagick x11-utils
    fontconfig fonts-noto-cjk fonts-dejavu-core qt6-gtk-platformtheme # the look_* tests
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0 orca
    clang-format
    python3 librsvg2-bin desktop-file-utils appstream dpkg-dev file
)

bash scripts/install-packages.sh setup "${packages[@]}"

configure=(cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${CI:-}" == true ]]; then
    # CI machines are throw-away, so the package test may install there.
    configure+=(-DPSYTEST_WERROR=ON -DPSYTEST_PACKAGE_TEST=ON)
fi
"${configure[@]}"
cmake --build build --parallel "$(nproc)"
