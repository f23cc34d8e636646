#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable zip: made, unpacked elsewhere and started under Wine with no
# other folder to load DLLs from; every DLL it loads that is not Wine's own
# must come from the unpacked folder. Needs WINEPREFIX and DISPLAY.
# Usage: zip.sh CPACK BUILD_DIR CLOSEMENU_EXE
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

(cd "$build" && "$cpack" -G ZIP -B "$build/package")
zip=$(ls "$build"/package/psytest-*-windows-x64.zip)
unzip -q "$zip" -d "$work"
folder=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
[[ -f "$folder/psytest.exe" ]] || {
    echo "zip: no psytest.exe at the top of $zip" >&2
    exit 1
}

unset WINEPATH
WINEDEBUG=+loaddll wine "$folder/psytest.exe" 2>"$work/loaddll.log" &
program=$!
status=0
wine "$closemenu" 60 || status=$?
# Closed, it ends at once; one that does not is a fault, reported in seconds.
wait_at_most "$program" 30 || status=$?
program=
((status == 0)) || {
    echo "zip: the unpacked program did not show its menu and end" >&2
    tail -n 20 "$work/loaddll.log" >&2
    exit 1
}

# Wine logs each module it loads, "native" when from a file on disk.
here=$(winepath -w "$folder")
grep 'Loaded L"' "$work/loaddll.log" | grep ': native' | sed 's/.*Loaded L"\([^"]*\)".*/\1/' |
    sed 's/\\\\/\\/g' | sort -u >"$work/native.txt"
echo "zip: DLLs loaded from disk:"
cat "$work/native.txt"
outside=$(grep -viF "${here}\\" "$work/native.txt" | grep -viE '^c:\\windows\\' || true)
if [[ -n "$outside" ]]; then
    echo "zip: loaded from outside the unpacked folder:" >&2
    echo "$outside" >&2
    exit 1
fi
grep -qiF "${here}\\Qt6Core.dll" "$work/native.txt"
grep -qiF "${here}\\platforms\\qwindows.dll" "$work/native.txt"
