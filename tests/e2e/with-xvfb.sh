#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against an X server of its own. Xvfb picks a free display
# itself (-displayfd), so that tests running side by side never share one.
# Usage: with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

work=$(mktemp -d)
on_exit rm -rf "$work"
mkfifo "$work/display"
# -noreset: a server that resets when its last client leaves drops what the
# first clients left on it (the accessibility bus's address on the root
# window) and any connection being made at that moment.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
on_exit stop_child "$!"
# The display number comes once the server listens; EOF if it died first.
read -r -t 20 number <"$work/display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
