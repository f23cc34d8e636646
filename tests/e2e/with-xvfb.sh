#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against an X server of its own. Xvfb picks a free display
# itself (-displayfd), so that tests running side by side never share one.
# Usage: with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=lib.sh
source "$here/lib.sh"

work=$(mktemp -d)
xvfb=
cleanup() {
    stop_child "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
# -noreset: a server that resets when its last client leaves drops what the
# first clients left on it (the accessibility bus's address on the root
# window) and any connection being made at that moment.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
# The display number comes once the server listens; EOF if it died first.
if ! read -r -t 20 number <"$work/display"; then
    echo "with-xvfb: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
