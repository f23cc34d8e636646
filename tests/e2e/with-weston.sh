#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a Wayland compositor of its own, on a socket in a
# private runtime folder, so that tests running side by side never share one.
# The command finds it through WAYLAND_DISPLAY (a full path) and
# QT_QPA_PLATFORM=wayland; DISPLAY is unset, so nothing can fall back to X.
# Usage: with-weston.sh [--seat] COMMAND [ARGS...]
# Weston's headless back end draws in memory but has no seat: no keyboard,
# no pointer, so no window is ever activated. With --seat (under
# with-xvfb.sh) weston runs in an X window instead, whose keyboard and
# pointer are its seat: keys typed there with xdotool reach the focused
# Wayland window. The command finds that X display in PSYTEST_INPUT_DISPLAY.
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

backend=headless
if [[ "${1:-}" == --seat ]]; then
    backend=x11
    shift
    [[ -n "${DISPLAY:-}" ]] || die "--seat needs an X display (run it under with-xvfb.sh)"
fi
command -v weston >/dev/null || die "weston is not installed"

work=$(mktemp -d)
on_exit rm -rf "$work"

# Weston 10 names back end and renderer by module and flag, later ones by a
# word; its help says which.
help=$(weston --help 2>&1 || true)
options=(--socket=weston --idle-time=0 --width=1280 --height=1024)
if [[ "$help" == *$backend-backend.so* ]]; then
    options+=("--backend=$backend-backend.so")
else
    options+=("--backend=$backend")
fi
# Pixman draws into memory, so that what is on screen can be photographed.
if [[ "$help" == *--renderer=* ]]; then
    options+=(--renderer=pixman)
else
    options+=(--use-pixman)
fi
# The screenshooter is only handed to clients with the debug protocol on.
options+=(--debug)

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime weston "${options[@]}" --log="$work/weston.log" \
    </dev/null >"$work/weston.out" 2>&1 &
weston=$!
on_exit stop_child "$weston"
# Ready once it starts its shell, which needs the socket made.
if ! wait_for_line "$work/weston.log" 'launching.*desktop-shell' 20 "$weston" ||
    [[ ! -S "$work/runtime/weston" ]] || ! kill -0 "$weston" 2>/dev/null; then
    cat "$work/weston.out" "$work/weston.log" >&2 2>/dev/null || true
    die "weston did not start (${options[*]})"
fi
export WAYLAND_DISPLAY=$work/runtime/weston QT_QPA_PLATFORM=wayland
if [[ "$backend" == x11 ]]; then
    export PSYTEST_INPUT_DISPLAY=$DISPLAY
fi
unset DISPLAY
status=0
"$@" || status=$?
exit "$status"
