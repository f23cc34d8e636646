#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer: made, run silently under Wine, the installed program started
# from where the Start-menu entry points until its menu window shows, then
# uninstalled silently; nothing of it may be left in the prefix, files or
# registry. Needs WINEPREFIX and DISPLAY.
# Usage: installer.sh CPACK BUILD_DIR CLOSEMENU_EXE
set -euo pipefail

cpack=$1 build=$2 closemenu=$3
# shellcheck source=../e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
work=$(mktemp -d)
program=
cleanup() {
    stop_child "$program"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "installer: $*" >&2
    exit 1
}

(cd "$build" && "$cpack" -G NSIS -B "$build/package")
installer=$(ls "$build"/package/psytest-*-windows-x64.exe)
unset WINEPATH
drive=$WINEPREFIX/drive_c
home="$drive/Program Files/psytest"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\psytest'
# What a run that failed half-way left in the build's prefix goes first.
rm -rf "$home" "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/心理測驗"
wine reg delete "$uninstall_key" /f >/dev/null 2>&1 || true
wine reg delete 'HKLM\Software\psytest' /f >/dev/null 2>&1 || true
# What the prefix holds besides Wine's and the tests' passing files.
snapshot() {
    find "$drive" -path "$drive/windows" -prune -o -path "$drive/users/*/Temp" -prune \
        -o -path "$drive/users/*/AppData/Local/Temp" -prune -o -print | sort
}
snapshot >"$work/before.txt"

wine "$installer" /S
[[ -f "$home/psytest.exe" ]] || fail "nothing was installed in $home"
[[ -f "$home/platforms/qwindows.dll" ]] || fail "the platform plugin was not installed"
link=$(find "$drive" -path '*/Start Menu/Programs/*' -name '心理測驗.lnk' | head -n 1)
[[ -n "$link" ]] || fail "no Start-menu entry 心理測驗"
echo "installer: Start-menu entry ${link#"$drive"/}"
# The entry's target: a shell link keeps the path as text.
grep -qa 'psytest.exe' "$link" || fail "the Start-menu entry does not start psytest.exe"
wine reg query "$uninstall_key" >/dev/null ||
    fail "no uninstall entry in the registry"

wine "$home/psytest.exe" &
program=$!
wine "$closemenu" 60 || fail "the installed program showed no menu window"
# Closed, it ends at once; one that does not is a fault, reported in seconds.
wait_at_most "$program" 30 || fail "the installed program did not end well"
program=

# The uninstaller copies itself away and runs from there: wait for it.
wine "$home/Uninstall.exe" /S
for _ in $(seq 120); do
    [[ -e "$home" ]] || break
    sleep 0.5
done
[[ ! -e "$home" ]] || fail "the uninstaller left $home"
snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt"; then
    fail "the uninstaller left the files above behind"
fi
for key in "$uninstall_key" 'HKLM\Software\psytest'; do
    if wine reg query "$key" >/dev/null 2>&1; then
        fail "$key is still in the registry"
    fi
done
echo "installer: installed, started, uninstalled; nothing is left"
