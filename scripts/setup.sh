#!/usr/bin/env bash
# Installs what a fresh Debian or Ubuntu machine is missing, then configures and builds.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
    cmake ninja-build g++
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-qpa-plugins libgl-dev
    fonts-arphic-uming
    xvfb xauth xdotool imagemagick x11-utils
    dbus at-spi2-core python3-gi gir1.2-atspi-2.0
    clang-format
    python3 librsvg2-bin desktop-file-utils appstream dpkg-dev file
)

is_installed() {
    [[ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" == installed ]]
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    if ((EUID == 0)); then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "setup: need root or sudo to install ${missing[*]}" >&2
        exit 1
    fi
    # sudo drops the environment, so the front end is passed through env.
    apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
    "${apt[@]}" update </dev/null
    "${apt[@]}" install -y "${missing[@]}" </dev/null
fi

configure=(cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${CI:-}" == true ]]; then
    # CI machines are throw-away, so the package test may install there.
    configure+=(-DPSYTEST_WERROR=ON -DPSYTEST_PACKAGE_TEST=ON)
fi
"${configure[@]}"
cmake --build build --parallel "$(nproc)"
