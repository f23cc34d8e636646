#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, installs it on this machine with apt, drives the
# installed program under Xvfb, then purges the package and checks that none
# of it is left. Changes the machine, so it needs root.
# Usage: package.sh CMAKE CPACK BUILD_DIR EMAIL
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
if (($# != 4)); then
    warn "usage: $0 CMAKE CPACK BUILD_DIR EMAIL"
    exit 2
fi
cmake=$1 cpack=$2 build=$3 email=$4
readonly PACKAGE=psytest

pass() { say "ok: $*"; }

((EUID == 0)) || fail "this test installs and purges a package: run it as root"
for tool in apt-get dpkg dpkg-deb lintian objdump ldd file xdotool Xvfb; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

status_of() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true; }
case $(status_of "$PACKAGE") in
"" | not-installed) ;;
*) fail "$PACKAGE is here already ($(status_of "$PACKAGE")); this test would replace it" ;;
esac

apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120)
work=$(mktemp -d)
on_exit rm -rf "$work"
installed=
purge_if_installed() {
    if [[ -n "$installed" ]]; then
        "${apt[@]}" purge "$PACKAGE" </dev/null >/dev/null 2>&1 || true
    fi
}
on_exit purge_if_installed
# apt reads the package as its own unprivileged user.
chmod 755 "$work"

# The package itself.
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
    fail "cpack made no single .deb: ${debs[*]}"
fi
deb=${debs[0]}
chmod 644 "$deb"
field() { dpkg-deb --field "$deb" "$1"; }

[[ "$(field Package)" == "$PACKAGE" ]] || fail "the package is called '$(field Package)'"
[[ "$(field Maintainer)" == *"<$email>" ]] || fail "the maintainer is '$(field Maintainer)'"
summary=$(field Description | sed -n 1p)
below=$(field Description | sed -n '2{s/^ *//;p}')
[[ -n "$summary" && -n "$below" ]] || fail "the description has no text below its summary"
[[ "$below" != "$summary" ]] || fail "the description repeats its summary"

# Every library the program needs comes from a package it depends on; the
# face its texts are drawn in comes with it.
IFS=', ' read -ra depends <<<"$(field Depends | sed 's/([^)]*)//g; s/|/ /g')"
depends_on() {
    local name
    for name in "${depends[@]}"; do [[ "$name" == "$1" ]] && return 0; done
    return 1
}
! depends_on fonts-arphic-uming || fail "the package depends on fonts-arphic-uming, whose face it carries"
# Debian's own checks of a package, pedantic and experimental ones included:
# not one remark (the hardening of the program among them).
# Lintian leaves a temporary file of its own behind (mldbm-elf-*): in the
# test's folder, it goes with it.
TMPDIR=$work lintian --pedantic --display-info --display-experimental \
    --fail-on error,warning,info,pedantic,experimental "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
if grep -E '^[EWIPX]: ' "$work/lintian.log"; then
    fail "lintian has the remarks above"
fi
pass "lintian finds nothing to remark, even pedantically"
dpkg-deb --extract "$deb" "$work/contents"
# Where the package puts things, as the build configured it, and the program there.
prefix=$(sed -n 's/^set(CPACK_PACKAGING_INSTALL_PREFIX "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
prefix=${prefix:-/usr}
mapfile -t programs < <(cd "$work/contents" && find ".$prefix" -type f -name "$PACKAGE" -perm -u+x | sed 's/^\.//')
((${#programs[@]} == 1)) || fail "the package holds ${#programs[@]} programs $PACKAGE under $prefix: ${programs[*]}"
program=${programs[0]}
binary=$work/contents$program
while read -r library; do
    path=$(ldd "$binary" | awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }')
    [[ -n "$path" ]] || fail "the program needs $library, which is not on this machine"
    real=$(readlink -f "$path")
    owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null) ||
        fail "no package owns $real"
    owner=${owner%%[:,]*}
    depends_on "$owner" || fail "the program needs $library from $owner, not among: ${depends[*]}"
done < <(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }')
pass "the package depends on the packages of all ${binary##*/}'s libraries, and on no font"
[[ "$(file -b "$binary")" == *", stripped"* ]] || fail "the packaged program is not stripped"
search_path=$(objdump -p "$binary" | awk '$1 == "RPATH" || $1 == "RUNPATH" { print $2 }')
[[ -z "$search_path" ]] || fail "the packaged program has a library search path: $search_path"

owners=$(dpkg-deb --contents "$deb" | awk '{ print $2 }' | sort -u)
[[ "$owners" == root/root ]] || fail "the package's files belong to: ${owners//$'\n'/, }"

# What the install rules put under the prefix is what the package must put there.
DESTDIR=$work/staged "$cmake" --install "$build" --prefix "$prefix" >/dev/null ||
    fail "cmake --install failed"
(cd "$work/staged" && find . ! -type d | sed 's/^\.//' | sort) >"$work/expected"
[[ -s "$work/expected" ]] || fail "cmake --install installed nothing"

# The package's directories that are here already are shared: they may stay.
dpkg-deb --contents "$deb" | awk '$1 ~ /^d/ { sub(/^\./, "", $6); sub(/\/$/, "", $6); print $6 }' |
    while read -r path; do
        if [[ -n "$path" && -d "$path" ]]; then echo "$path"; fi
    done >"$work/shared-dirs"

# Installed the way a user would install it.
installed=yes
"${apt[@]}" install "$deb" </dev/null >"$work/apt.log" 2>&1 ||
    fail "apt-get install: $(cat "$work/apt.log")"
[[ "$(status_of "$PACKAGE")" == installed ]] ||
    fail "$PACKAGE is $(status_of "$PACKAGE") after apt-get install"
# Files must go on purging; directories may be shared.
: >"$work/files"
: >"$work/dirs"
while read -r path; do
    if [[ -d "$path" && ! -L "$path" ]]; then
        echo "$path" >>"$work/dirs"
    else
        echo "$path" >>"$work/files"
    fi
done < <(dpkg -L "$PACKAGE")
sort -o "$work/files" "$work/files"
diff -u "$work/expected" "$work/files" >"$work/diff" ||
    fail "the package's files differ from what cmake --install puts in place: $(cat "$work/diff")"
while read -r path; do
    [[ -f "$path" ]] || fail "$path is not on the machine after installing"
done <"$work/files"
[[ -x "$program" ]] || fail "$program is not executable"
pass "apt-get installs $PACKAGE with its files in place"

# The installed program walked through as the built one is.
e2e=$here/../e2e
mkdir "$work/screenshots"
PSYTEST_SHOTS=$work/screenshots bash "$e2e/with-xvfb.sh" python3 "$e2e/e2e_check.py" "$program" ||
    fail "the installed program does not work"

"${apt[@]}" purge "$PACKAGE" </dev/null >"$work/apt.log" 2>&1 ||
    fail "apt-get purge: $(cat "$work/apt.log")"
installed=
case $(status_of "$PACKAGE") in
"" | not-installed) ;;
*) fail "$PACKAGE is $(status_of "$PACKAGE") after apt-get purge" ;;
esac
left=()
while read -r path; do
    if [[ -e "$path" || -L "$path" ]]; then left+=("$path"); fi
done <"$work/files"
while read -r path; do
    if [[ -d "$path" ]] && ! grep -qxF "$path" "$work/shared-dirs"; then left+=("$path/"); fi
done <"$work/dirs"
((${#left[@]} == 0)) || fail "purging left behind: ${left[*]}"
pass "apt-get purge leaves nothing of $PACKAGE behind"
