#!/usr/bin/env bash
# Starts an installed program, waits for its menu and ends it with 關閉.
# Usage: start-installed.sh PROGRAM   (needs DISPLAY, e.g. under with-xvfb.sh)
set -euo pipefail

program=$1
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING

readonly WAIT=10 # seconds any single wait may take
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

pid=
cleanup() {
    if [[ -n "$pid" ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "The program said:" >&2
    cat "$work/program.log" >&2
    exit 1
}

"$program" >"$work/program.log" 2>&1 &
pid=$!

menu=$(timeout "$WAIT" xdotool search --sync --onlyvisible --name '^心理測驗$' | head -n 1) ||
    fail "the menu did not show within $WAIT s"
geometry=$(xdotool getwindowgeometry "$menu" | sed -n 's/^ *Geometry: *//p')
[[ "$geometry" == 426x377 ]] || fail "the menu is $geometry, expected 426x377"
echo "ok: $program shows its menu"

timeout "$WAIT" xdotool mousemove --window "$menu" 372 348 click 1 || fail "could not click 關閉"
deadline=$((SECONDS + WAIT))
while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program still runs $WAIT s after 關閉"
    sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "the program ended with exit code $status"
echo "ok: 關閉 ends it"
