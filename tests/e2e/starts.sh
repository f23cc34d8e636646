#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program with Qt's own options and no display, and passes once Qt
# has loaded the offscreen platform they choose: the command line went on to
# Qt and was not refused. Usage: starts.sh PROGRAM ARGUMENT...
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

program=$1
shift
work=$(mktemp -d)
on_exit rm -rf "$work"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_LOGGING_RULES=qt.core.library.debug=true \
    "$program" "$@" >"$work/log" 2>&1 &
pid=$!
on_exit stop_child "$pid"
wait_for_line "$work/log" 'libqoffscreen[^"]*" loaded library' 60 "$pid" ||
    die "the program did not go on to the offscreen platform; it wrote: $(cat "$work/log")"
say "the program went on to the offscreen platform"
