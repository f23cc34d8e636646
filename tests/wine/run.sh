#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program of the build under Wine, as CTest's emulator.
# Wine hands no variable whose name begins with QT_ to the program, so those
# the caller set are set again inside Wine, by cmd, before the program starts.
# Needs WINEPREFIX (and DISPLAY for real windows) from the caller.
set -euo pipefail

program=$1
shift
line=()
while IFS='=' read -r name value; do
    [[ "$name" == QT_* ]] && line+=(set "$name=$value&&")
done < <(env)
if ((${#line[@]} == 0)); then
    exec wine "$program" "$@"
fi
line+=("$(winepath -w "$program")" "$@")
# cmd reads one line: no word of it may need quoting.
for word in "${line[@]}"; do
    if [[ "${word%&&}" == *[[:space:]\"\&\|\<\>^%]* ]]; then
        echo "wine/run.sh: cannot pass '$word' through cmd" >&2
        exit 2
    fi
done
exec wine cmd /c "${line[@]}"
