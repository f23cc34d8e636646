#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installer: made, run silently under Wine, the installed program started
# from where the Start-menu entry points until its menu window shows; while
# it runs, a silent uninstall must refuse (status 2) and leave every file, the
# entry and the registry key; once it has ended, the uninstall must leave
# nothing of it in the prefix, files or registry. Every licence text is
# installed. Needs WINEPREFIX and DISPLAY.
# Usage: installer.sh CPACK BUILD_DIR CLOSEMENU_EXE
set -euo pipefail

cpack=$1 build=$2 closemenu=$3
here=$(dirname "${BASH_SOURCE[0]}")
who=installer
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"
# shellcheck source=licences.sh
source "$here/licences.sh"
work=$(mktemp -d)
on_exit rm -rf "$work"
program=
stop_program() { stop_child "$program"; }
on_exit stop_program

# A package of an earlier version may still be there: this one is the only one.
rm -f "$build"/package/psytest-*-windows-x64.exe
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
say "Start-menu entry ${link#"$drive"/}"
# The entry's target: a shell link keeps the path as text.
grep -qa 'psytest.exe' "$link" || fail "the Start-menu entry does not start psytest.exe"
wine reg query "$uninstall_key" >/dev/null ||
    fail "no uninstall entry in the registry"

check_licences "$home" "$build"

# Running, as the Start-menu entry starts it: the uninstaller refuses. Run
# in place (_?=), it ends when it has done, with its own status; it reads
# _?= only unquoted, and Wine quotes an argument with a space: the folder
# goes by its short name.
wine "$home/psytest.exe" &
program=$!
wine "$closemenu" 60 --leave-open || fail "the installed program showed no menu window"
find "$home" | sort >"$work/installed.txt"
status=0
wine "$home/Uninstall.exe" /S "_?=$(winepath -s "$(winepath -w "$home")")" || status=$?
((status == 2)) || fail "uninstalling while the program runs ended with status $status, not 2"
find "$home" | sort >"$work/refused.txt"
diff "$work/installed.txt" "$work/refused.txt" ||
    fail "the uninstaller that refused removed the files above"
[[ -f "$link" ]] || fail "the uninstaller that refused removed the Start-menu entry"
wine reg query "$uninstall_key" >/dev/null ||
    fail "the uninstaller that refused removed the uninstall entry"
say "while the program runs, the uninstaller refuses (status 2) and removes nothing"

wine "$closemenu" 60 || fail "the installed program's menu window could not be closed"
# Closed, it ends at once; one that does not is a fault, reported in seconds.
wait_at_most "$program" 30 || fail "the installed program did not end well"
program=

# The uninstaller copies itself away and runs from there: its end is seen in
# what it removes, the folder first and the Start-menu entry and the registry
# keys after it; what it leaves stays, and is named once the bound is up.
registry_left() {
    local key
    for key in "$uninstall_key" 'HKLM\Software\psytest'; do
        if wine reg query "$key" >/dev/null 2>&1; then
            echo "$key"
        fi
    done
}
nothing_left() {
    snapshot >"$work/after.txt"
    cmp -s "$work/before.txt" "$work/after.txt" && [[ -z "$(registry_left)" ]]
}
wine "$home/Uninstall.exe" /S
if ! wait_until 60 "the uninstaller removing everything" nothing_left; then
    diff "$work/before.txt" "$work/after.txt" || true
    fail "the uninstaller left the files above behind, and in the registry: $(registry_left)"
fi
say "installed, started, uninstalled; nothing is left"
