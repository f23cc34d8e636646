#!/usr/bin/env bash
# Runs a command against an X server of its own. Xvfb picks a free display
# itself (-displayfd), so that tests running side by side never share one.
# Usage: with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

work=$(mktemp -d)
xvfb=
cleanup() {
    if [[ -n "$xvfb" ]]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
if ! read -r -t 20 number <"$work/display"; then
    echo "with-xvfb: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
