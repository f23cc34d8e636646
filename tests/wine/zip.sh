#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable zip: made, unpacked elsewhere and started under Wine with no
# other folder to load DLLs from; every DLL it loads that is not Wine's own
# must come from the unpacked folder. It carries every licence text and the
# note on where the sources are. Needs WINEPREFIX and DISPLAY.
# Usage: zip.sh CPACK BUILD_DIR CLOSEMENU_EXE
set -euo pipefail

cpack=$1 build=$2 closemenu=$3
here=$(dirname "${BASH_SOURCE[0]}")
who=zip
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
rm -f "$build"/package/psytest-*-windows-x64.zip
(cd "$build" && "$cpack" -G ZIP -B "$build/package")
zip=$(ls "$build"/package/psytest-*-windows-x64.zip)
unzip -q "$zip" -d "$work"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
[[ -f "$folder/psytest.exe" ]] || fail "no psytest.exe at the top of $zip"
check_licences "$folder" "$build"

unset WINEPATH
WINEDEBUG=+loaddll wine "$folder/psytest.exe" 2>"$work/loaddll.log" &
program=$!
status=0
wine "$closemenu" 60 || status=$?
# Closed, it ends at once; one that does not is a fault, reported in seconds.
wait_at_most "$program" 30 || status=$?
program=
if ((status != 0)); then
    tail -n 20 "$work/loaddll.log" >&2
    fail "the unpacked program did not show its menu and end"
fi

# Wine logs each module it loads, "native" when from a file on disk.
unpacked=$(winepath -w "$folder")
grep 'Loaded L"' "$work/loaddll.log" | grep ': native' | sed 's/.*Loaded L"\([^"]*\)".*/\1/' |
    sed 's/\\\\/\\/g' | sort -u >"$work/native.txt"
say "DLLs loaded from disk:"
cat "$work/native.txt"
outside=$(grep -viF "${unpacked}\\" "$work/native.txt" | grep -viE "^c:\\\\windows\\\\" || true)
[[ -z "$outside" ]] || fail "loaded from outside the unpacked folder: $outside"
grep -qiF "${unpacked}\\Qt6Core.dll" "$work/native.txt" || fail "Qt6Core.dll was not loaded from the folder"
grep -qiF "${unpacked}\\platforms\\qwindows.dll" "$work/native.txt" ||
    fail "the platform plugin was not loaded from the folder"
