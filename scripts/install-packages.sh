#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Looks for what the project needs and installs what is missing.
# Usage: install-packages.sh WHO --needs LIST...   (lists as scripts/packages.txt)
#        install-packages.sh WHO PACKAGE...        (Debian packages, by name)
# On Debian and Ubuntu the missing packages are installed with apt-get, as root
# or through sudo; elsewhere, or with PSYTEST_NO_INSTALL=1, the packages to
# install are printed. Fails only when the build itself would.
set -euo pipefail

who=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

say() { echo "$who: $*"; }

# ID and ID_LIKE of /etc/os-release: debian, fedora, arch or other.
family() {
    local ids
    ids=$(. /etc/os-release 2>/dev/null && echo " ${ID:-} ${ID_LIKE:-} ")
    case $ids in
    *" debian "* | *" ubuntu "*) echo debian ;;
    *" fedora "* | *" rhel "* | *" centos "*) echo fedora ;;
    *" arch "*) echo arch ;;
    *) echo other ;;
    esac
}

apt_install() {
    local as_root
    if ((EUID == 0)); then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        say "need root or sudo to install $*" >&2
        return 1
    fi
    # sudo drops the environment, so the front end is passed through env.
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
    "${apt[@]}" update </dev/null && "${apt[@]}" install -y "$@" </dev/null
}

if [[ "${1:-}" != --needs ]]; then
    # Named Debian packages: those dpkg does not know as installed.
    missing=()
    for package in "$@"; do
        [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || exit 0
    say "installing ${missing[*]}"
    apt_install "${missing[@]}"
    exit
fi
shift

# What CMake knows of Qt, asked once: name=value lines.
qt_facts=
qt_fact() {
    if [[ -z "$qt_facts" ]]; then
        qt_facts=none
        if command -v cmake >/dev/null; then
            local probe
            probe=$(mktemp -d)
            cat >"$probe/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(probe LANGUAGES CXX)
find_package(Qt6 6.4 QUIET COMPONENTS Widgets Test)
foreach(part Widgets Test)
    if(Qt6${part}_FOUND)
        message(STATUS "fact Qt6:${part}=1")
    endif()
endforeach()
if(Qt6_FOUND)
    message(STATUS "fact plugins=${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
    set(private 1)
    foreach(part CorePrivate GuiPrivate)
        if(TARGET Qt6::${part})
            get_target_property(dirs Qt6::${part} INTERFACE_INCLUDE_DIRECTORIES)
            list(GET dirs 0 dir)
            if(NOT IS_DIRECTORY "${dir}")
                set(private 0)
            endif()
        else()
            set(private 0)
        endif()
    endforeach()
    message(STATUS "fact private=${private}")
endif()
EOF
            qt_facts=$(cmake -S "$probe" -B "$probe/build" 2>/dev/null | sed -n 's/^-- fact //p') || true
            rm -rf "$probe"
        fi
    fi
    grep -qxF "$1" <<<"$qt_facts"
}
qt_plugin_dir() { sed -n 's/^plugins=//p' <<<"$qt_facts"; }

# Whether the thing that find $1 (with its words $2...) looks for is there.
found() {
    local kind=$1
    shift
    case $kind in
    command)
        local name
        for name in "$@"; do command -v "$name" >/dev/null || return 1; done
        ;;
    compiler) command -v c++ >/dev/null || command -v g++ >/dev/null || command -v clang++ >/dev/null ;;
    cmake)
        [[ "$1" == Qt6 ]] || return 1
        shift
        local part
        for part in "$@"; do qt_fact "Qt6:$part=1" || return 1; done
        ;;
    qt-private) qt_fact private=1 ;;
    pkg-config) command -v pkg-config >/dev/null && pkg-config --exists "$@" ;;
    qt-plugin)
        qt_fact private=1 || true # asks CMake, once
        [[ -n "$(qt_plugin_dir)" && -e "$(qt_plugin_dir)/$1" ]]
        ;;
    font) command -v fc-list >/dev/null && [[ -n "$(fc-list "$*" family)" ]] ;;
    python) "$python" -c "import $1" 2>/dev/null ;;
    atspi)
        bash "$here/../tests/e2e/find-atspi-launcher.sh" >/dev/null &&
            "$python" -c "import gi; gi.require_version('Atspi', '2.0'); from gi.repository import Atspi" \
                2>/dev/null
        ;;
    *)
        say "unknown find '$kind'" >&2
        return 1
        ;;
    esac
}

# The tests run the system's Python, whatever else the PATH offers.
python=/usr/bin/python3
[[ -x "$python" ]] || python=python3

system=$(family)
column=$(case $system in debian) echo 2 ;; fedora) echo 3 ;; arch) echo 4 ;; *) echo 0 ;; esac)
missing=() packages=() fedora=() arch=() build_missing=()
while IFS='|' read -r find debian on_fedora on_arch; do
    read -ra words <<<"$find"
    ((${#words[@]} > 0)) || continue
    build=0
    if [[ "${words[0]}" == build ]]; then
        build=1
        words=("${words[@]:1}")
    fi
    found "${words[@]}" && continue
    missing+=("${words[*]}")
    ((build)) && build_missing+=("${words[*]}")
    case $column in
    2) read -ra names <<<"$debian" ;;
    3) read -ra names <<<"$on_fedora" ;;
    4) read -ra names <<<"$on_arch" ;;
    *) names=() ;;
    esac
    for name in "${names[@]}"; do [[ "$name" == - ]] || packages+=("$name"); done
    read -ra names <<<"$on_fedora"
    fedora+=("${names[@]}")
    read -ra names <<<"$on_arch"
    arch+=("${names[@]}")
done < <(sed 's/#.*//' "$@")
((${#missing[@]} > 0)) || exit 0

say "missing: $(printf '%s; ' "${missing[@]}")"
if [[ "$system" == debian && "${PSYTEST_NO_INSTALL:-}" != 1 ]] && command -v apt-get >/dev/null; then
    mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
    say "installing ${packages[*]}"
    apt_install "${packages[@]}"
    exit
fi

unique() { printf '%s\n' "$@" | grep -vx -- - | sort -u | xargs; }
if ((${#packages[@]} > 0)); then
    case $system in
    debian) say "to install them: sudo apt-get install $(unique "${packages[@]}")" ;;
    fedora) say "to install them: sudo dnf install $(unique "${packages[@]}")" ;;
    arch) say "to install them: sudo pacman -S --needed $(unique "${packages[@]}")" ;;
    esac
else
    say "on Fedora: sudo dnf install $(unique "${fedora[@]}")"
    say "on Arch: sudo pacman -S --needed $(unique "${arch[@]}")"
fi
if ((${#build_missing[@]} > 0)); then
    say "cannot build without: $(printf '%s; ' "${build_missing[@]}")" >&2
    exit 1
fi
say "going on without them: the tests that need them will fail or be left out"
