#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program with Qt's own options and no display, and passes once Qt
# has loaded the offscreen platform they choose: the command line went on to
# Qt and was not refused. Usage: starts.sh PROGRAM ARGUMENT...
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=$1
shift
work=$(mktemp -d)
pid=
trap 'stop_child "$pid"; rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_LOGGING_RULES=qt.core.library.debug=true \
    "$program" "$@" >"$work/log" 2>&1 &
pid=$!
if ! wait_for_line "$work/log" 'libqoffscreen[^"]*" loaded library' 60 "$pid"; then
    echo "starts: the program did not go on to the offscreen platform; it wrote:" >&2
    cat "$work/log" >&2
    exit 1
fi
echo "starts: the program went on to the offscreen platform"
