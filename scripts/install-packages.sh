#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Looks for what the project needs and installs what is missing.
# Usage: install-packages.sh WHO [--check] [--run] --needs LIST...   (lists as scripts/packages.txt)
#        install-packages.sh WHO --list FAMILY [--run] LIST...
#        install-packages.sh WHO PACKAGE...        (Debian packages, by name)
# --run takes the lines marked "build" or "run" alone: what building and
# starting the program need. --check only answers, by its exit status,
# whether all is there. --list prints the packages of the lines for FAMILY
# (debian, fedora or arch) on one line, and looks for nothing.
# On Debian and Ubuntu the missing packages are installed with apt-get, as
# root or through sudo, those of the lists without what they recommend, once
# no other package manager holds apt's locks (waiting up to PSYTEST_APT_WAIT
# seconds, default 600). Elsewhere, without root or a sudo that needs no
# password or has a terminal to ask for one, or with PSYTEST_NO_INSTALL=1,
# the command that would install them is printed. Fails when something could
# not be installed, unless PSYTEST_NO_INSTALL=1, and then only when the build
# itself would.
set -euo pipefail

who=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"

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

# How long to wait for another package manager (an unattended upgrade, a
# software centre) to let go of apt's and dpkg's locks.
readonly LOCK_WAIT=${PSYTEST_APT_WAIT:-600}
readonly LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
    /var/cache/apt/archives/lock)

# The process that holds one of those locks, if any: "PID FILE". apt and dpkg
# lock with fcntl, which /proc/locks lists by device and inode for any user.
lock_holder() {
    local lock inode holder
    for lock in "${LOCKS[@]}"; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        holder=$(awk -v inode="$inode" \
            '{ n = split($6, id, ":") } n == 3 && id[3] == inode && $5 > 0 { print $5; exit }' /proc/locks)
        if [[ -n "$holder" ]]; then
            echo "$holder $lock"
            return
        fi
    done
}

# Waits, up to LOCK_WAIT seconds in all, until no process holds the locks.
wait_for_package_manager() {
    local deadline=$((SECONDS + LOCK_WAIT)) holder pid lock said=
    while holder=$(lock_holder) && [[ -n "$holder" ]]; do
        read -r pid lock <<<"$holder"
        if ((SECONDS >= deadline)); then
            warn "another package manager still holds $lock after ${LOCK_WAIT} s:" \
                "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) (pid $pid); try again once it is done"
            return 1
        fi
        if [[ "$said" != "$pid" ]]; then
            say "waiting up to $((deadline - SECONDS)) s for another package manager to finish:" \
                "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)(pid $pid) holds $lock"
            said=$pid
        fi
        # Until it ends, or the bound; then the locks are looked at again,
        # as another may have taken them meanwhile.
        timeout "$((deadline - SECONDS))" tail --pid="$pid" -f /dev/null 2>/dev/null || true
    done
}

# The command that installs Debian packages $@ here, as it should be typed.
install_command() {
    if [[ "${recommends:-}" == 1 ]]; then
        echo "sudo apt-get install $*"
    else
        echo "sudo apt-get install --no-install-recommends $*"
    fi
}

# How this user becomes root for apt-get: nothing (root), sudo without a
# password, or sudo asking for one on the terminal. Empty output and status
# 1 where none of these can be had.
root_prefix() {
    if ((EUID == 0)); then
        return 0
    fi
    command -v sudo >/dev/null || return 1
    if sudo -n true 2>/dev/null; then
        echo "sudo -n"
    elif [[ -t 0 ]] && { : </dev/tty; } 2>/dev/null; then
        echo sudo
    else
        return 1
    fi
}

apt_install() {
    local prefix as_root
    if ! prefix=$(root_prefix); then
        warn "installing needs root, or sudo without a password or with a terminal to ask for it, and" \
            "there is neither: install them yourself with"
        warn "  $(install_command "$@")"
        warn "or set PSYTEST_NO_INSTALL=1 to go on without installing anything"
        return 1
    fi
    read -ra as_root <<<"$prefix"
    if [[ "$prefix" == sudo ]]; then
        say "installing $* through sudo, which may ask for your password"
    else
        say "installing $*"
    fi
    wait_for_package_manager
    # sudo drops the environment, so the front end is passed through env.
    # Should another package manager start meanwhile, apt waits for its lock
    # too, as boundedly.
    local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$LOCK_WAIT")
    # The lists name what the project needs; what those packages merely
    # recommend it does not. Packages named one by one come as apt has them.
    local without=(--no-install-recommends)
    [[ "${recommends:-}" == 1 ]] && without=()
    "${apt[@]}" update </dev/null && "${apt[@]}" install -y "${without[@]}" "$@" </dev/null
}

# The lines of the lists to take: all, or (--run) those marked build or run.
lines=all list='' check=''
if [[ "${1:-}" == --check ]]; then
    check=1
    shift
fi
case ${1:-} in
--needs | --run) ;;
--list)
    list=${2:?"--list needs debian, fedora or arch"}
    shift 2
    ;;
*)
    # Named Debian packages: those dpkg does not know as installed, with
    # what they recommend, as apt-get installs them.
    missing=()
    for package in "$@"; do
        [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || exit 0
    recommends=1 apt_install "${missing[@]}"
    exit
    ;;
esac
if [[ "${1:-}" == --run ]]; then
    lines=run
    shift
fi
[[ -n "$list" || "${1:-}" == --needs ]] || {
    die "usage: $0 WHO [--check] [--run] --needs LIST... | WHO --list FAMILY [--run] LIST... | WHO PACKAGE..."
}
[[ "${1:-}" == --needs ]] && shift

# The lists' lines, without comments: MARK|FIND|DEBIAN|FEDORA|ARCH, MARK
# being build, run or test (what only the tests need).
entries() {
    sed 's/#.*//' "$@" | while IFS='|' read -r find rest; do
        read -ra words <<<"$find"
        ((${#words[@]} > 0)) || continue
        mark="test"
        if [[ "${words[0]}" == build || "${words[0]}" == run ]]; then
            mark=${words[0]}
            words=("${words[@]:1}")
        fi
        [[ "$lines" == all || "$mark" != test ]] || continue
        echo "$mark|${words[*]}|$rest"
    done
}

if [[ -n "$list" ]]; then
    column=$(case $list in debian) echo 3 ;; fedora) echo 4 ;; arch) echo 5 ;; esac)
    [[ -n "$column" ]] || die "no family '$list': debian, fedora or arch"
    entries "$@" | cut -d '|' -f "$column" | tr -s '[:blank:]' '\n' | grep -vx -e - -e '' | awk '!seen[$0]++' | xargs
    exit 0
fi

# What CMake knows of Qt, asked once: name=value lines.
qt_facts=
qt_fact() {
    if [[ -z "$qt_facts" ]]; then
        qt_facts=none
        if command -v cmake >/dev/null; then
            local probe
            probe=$(mktemp -d)
            cat >"$probe/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(probe LANGUAGES CXX)
include("$here/../cmake/QtPrivate.cmake")
EOF
            cat >>"$probe/CMakeLists.txt" <<'EOF'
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
        psytest_qt_private_usable(Qt6::${part} usable)
        if(NOT usable)
            set(private 0)
        endif()
    endforeach()
    message(STATUS "fact private=${private}")
endif()
EOF
            # The generator the build uses: a machine with Ninja may have no make.
            local generator=()
            command -v ninja >/dev/null && generator=(-G Ninja)
            qt_facts=$(cmake "${generator[@]}" -S "$probe" -B "$probe/build" 2>/dev/null | sed -n 's/^-- fact //p') || true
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
        warn "unknown find '$kind'"
        return 1
        ;;
    esac
}

# The tests run the system's Python, whatever else the PATH offers.
python=/usr/bin/python3
[[ -x "$python" ]] || python=python3

system=$(family)
column=$(case $system in debian) echo 2 ;; fedora) echo 3 ;; arch) echo 4 ;; *) echo 0 ;; esac)
missing=() packages=() build_packages=() fedora=() arch=() build_missing=()
while IFS='|' read -r mark find debian on_fedora on_arch; do
    read -ra words <<<"$find"
    found "${words[@]}" && continue
    missing+=("${words[*]}")
    [[ "$mark" == build ]] && build_missing+=("${words[*]}")
    case $column in
    2) read -ra names <<<"$debian" ;;
    3) read -ra names <<<"$on_fedora" ;;
    4) read -ra names <<<"$on_arch" ;;
    *) names=() ;;
    esac
    for name in "${names[@]}"; do
        [[ "$name" == - ]] && continue
        packages+=("$name")
        [[ "$mark" == build ]] && build_packages+=("$name")
    done
    read -ra names <<<"$on_fedora"
    fedora+=("${names[@]}")
    read -ra names <<<"$on_arch"
    arch+=("${names[@]}")
done < <(entries "$@")
((${#missing[@]} > 0)) || exit 0
[[ -z "$check" ]] || exit 1

unique() { printf '%s\n' "$@" | grep -vx -e - -e '' | sort -u | xargs; }
# What a find looks for, in words.
describe() {
    local kind=$1
    shift
    case $kind in
    command) echo "$*" ;;
    compiler) echo "a C++ compiler" ;;
    cmake) echo "$1 $(shift && echo "$*") for CMake" ;;
    qt-private) echo "Qt's private headers" ;;
    qt-plugin) echo "Qt's $1" ;;
    pkg-config) echo "$* for pkg-config" ;;
    font) echo "the font $*" ;;
    python) echo "Python's $*" ;;
    atspi) echo "the accessibility bus and its Python bindings" ;;
    *) echo "$kind $*" ;;
    esac
}
described=()
for thing in "${missing[@]}"; do
    read -ra words <<<"$thing"
    described+=("$(describe "${words[@]}")")
done
say "missing: $(printf '%s; ' "${described[@]}" | sed 's/; $//')"
if [[ "$system" == debian && "${PSYTEST_NO_INSTALL:-}" != 1 ]] && command -v apt-get >/dev/null; then
    read -ra packages <<<"$(unique "${packages[@]}")"
    apt_install "${packages[@]}"
    exit
fi

if ((${#packages[@]} > 0)); then
    case $system in
    debian) say "to install them: $(install_command "$(unique "${packages[@]}")")" ;;
    fedora) say "to install them: sudo dnf install $(unique "${packages[@]}")" ;;
    arch) say "to install them: sudo pacman -S --needed $(unique "${packages[@]}")" ;;
    esac
else
    say "on Fedora: sudo dnf install $(unique "${fedora[@]}")"
    say "on Arch: sudo pacman -S --needed $(unique "${arch[@]}")"
fi
if ((${#build_missing[@]} > 0)); then
    if ((${#build_packages[@]} > 0)); then
        warn "cannot build without: $(unique "${build_packages[@]}")"
    else
        warn "cannot build without: $(printf '%s; ' "${build_missing[@]}" | sed 's/; $//')"
    fi
    exit 1
fi
say "going on without them: the tests that need them will fail or be left out"
