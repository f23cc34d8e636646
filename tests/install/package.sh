#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt, drives the
# installed program under Xvfb, then purges the package and checks that none
# of it is left. Changes the machine, so it needs root.
# Usage: package.sh CPACK BUILD_DIR APP_ID EMAIL
set -euo pipefail

if (($# != 4)); then
    echo "usage: $0 CPACK BUILD_DIR APP_ID EMAIL" >&2
    exit 2
fi
cpack=$1 build=$2 app_id=$3 email=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly PACKAGE=psytest

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
pass() { echo "ok: $*"; }

((EUID == 0)) || fail "this test installs and purges a package: run it as root"
for tool in apt-get dpkg dpkg-deb objdump ldd file xdotool Xvfb; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

status_of() { dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true; }
case $(status_of "$PACKAGE") in
"" | not-installed) ;;
*) fail "$PACKAGE is already on this machine ($(status_of "$PACKAGE")); this test would replace it" ;;
esac

apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=120)
work=$(mktemp -d)
installed=
cleanup() {
    if [[ -n "$installed" ]]; then
        "${apt[@]}" purge "$PACKAGE" </dev/null >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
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

# Every library the program needs comes from a package it depends on, and so
# does the font its texts are laid out in.
IFS=', ' read -ra depends <<<"$(field Depends | sed 's/([^)]*)//g; s/|/ /g')"
depends_on() {
    local name
    for name in "${depends[@]}"; do [[ "$name" == "$1" ]] && return 0; done
    return 1
}
depends_on fonts-arphic-uming || fail "the package does not depend on fonts-arphic-uming"
dpkg-deb --extract "$deb" "$work/contents"
binary=$work/contents/usr/bin/psytest
[[ -x "$binary" ]] || fail "the package holds no /usr/bin/psytest"
while read -r library; do
    path=$(ldd "$binary" | awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3 }')
    [[ -n "$path" ]] || fail "the program needs $library, which is not on this machine"
    real=$(readlink -f "$path")
    owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null) ||
        fail "no package owns $real"
    owner=${owner%%[:,]*}
    depends_on "$owner" || fail "the program needs $library from $owner, not among: ${depends[*]}"
done < <(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }')
pass "the package depends on the font and on the packages of all ${binary##*/}'s libraries"
[[ "$(file -b "$binary")" == *", stripped"* ]] || fail "the packaged program is not stripped"
search_path=$(objdump -p "$binary" | awk '$1 == "RPATH" || $1 == "RUNPATH" { print $2 }')
[[ -z "$search_path" ]] || fail "the packaged program has a library search path: $search_path"

owners=$(dpkg-deb --contents "$deb" | awk '{ print $2 }' | sort -u)
[[ "$owners" == root/root ]] || fail "the package's files belong to: ${owners//$'\n'/, }"

# The package's directories that are there already are shared: they may stay.
# dpkg -L writes ./ as /. and the others without their final slash.
dpkg-deb --contents "$deb" | awk '$1 ~ /^d/ { p = substr($6, 2); if (p != "/") sub(/\/$/, "", p); else p = "/."; print p }' |
    while read -r path; do
        if [[ -d "$path" ]]; then echo "$path"; fi
    done >"$work/shared-dirs"

# Installed the way a user would install it.
"${apt[@]}" install "$deb" </dev/null >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
installed=yes
[[ "$(status_of "$PACKAGE")" == installed ]] || fail "$PACKAGE is $(status_of "$PACKAGE") after apt-get install"
dpkg -L "$PACKAGE" >"$work/files"

expected=(
    /usr/bin/psytest
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    /usr/share/doc/psytest/copyright
)
for size in 16 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" "$work/files" || fail "the package does not list $path"
    [[ -f "$path" ]] || fail "$path is not on the machine after installing"
done
[[ -x /usr/bin/psytest ]] || fail "/usr/bin/psytest is not executable"
outside=$(grep -v -e '^/\.$' -e '^/usr$' -e '^/usr/' "$work/files" || true)
[[ -z "$outside" ]] || fail "the package installs outside /usr: $outside"
# Files must go; directories may be shared.
: >"$work/listed-files"
: >"$work/listed-dirs"
while read -r path; do
    if [[ -d "$path" && ! -L "$path" ]]; then
        echo "$path" >>"$work/listed-dirs"
    else
        echo "$path" >>"$work/listed-files"
    fi
done <"$work/files"
pass "apt-get installs $PACKAGE with its files in place"

# The installed program walked through as the built one is.
bash "$here/../e2e/with-xvfb.sh" bash "$here/../e2e/e2e.sh" /usr/bin/psytest "$work/screenshots" ||
    fail "the installed program does not work"

"${apt[@]}" purge "$PACKAGE" </dev/null >"$work/apt.log" 2>&1 || fail "apt-get purge: $(cat "$work/apt.log")"
installed=
case $(status_of "$PACKAGE") in
"" | not-installed) ;;
*) fail "$PACKAGE is $(status_of "$PACKAGE") after apt-get purge" ;;
esac
left=()
while read -r path; do
    [[ -e "$path" || -L "$path" ]] && left+=("$path")
done <"$work/listed-files"
while read -r path; do
    if [[ -d "$path" ]] && ! grep -qxF "$path" "$work/shared-dirs"; then
        left+=("$path/")
    fi
done <"$work/listed-dirs"
((${#left[@]} == 0)) || fail "purging left behind: ${left[*]}"
pass "apt-get purge leaves nothing of $PACKAGE behind"
