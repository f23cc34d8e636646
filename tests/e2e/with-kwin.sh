#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a KWin of its own (kwin_wayland --virtual, with
# XWayland) on a session bus of its own, in a private runtime folder. The
# command finds it through WAYLAND_DISPLAY, DISPLAY and the session bus, and
# what KWin's scripts print in PSYTEST_KWIN_LOG. The accessibility tests
# (atspi.sh --own-bus) run on the same bus.
# Usage: with-kwin.sh COMMAND [ARGS...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

command -v kwin_wayland >/dev/null || die "kwin_wayland is not installed"
# It runs again on a session bus of its own.
if [[ "${1:-}" == --own-bus ]]; then
    shift
else
    exec dbus-run-session -- bash "$0" --own-bus "$@"
fi

work=$(mktemp -d)
on_exit rm -rf "$work"
on_exit unmount_portal "$work/runtime/doc"

# Debian's binary carries a file capability, which a container may refuse
# to run; a plain copy runs, without it.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
mkdir -m 700 "$work/runtime"
# The services the bus starts for KWin (its portals among them) keep their
# folders and mounts in the test's runtime folder, not in the caller's home.
services_use "$work/runtime"
# KWin starts this once XWayland is up, with its displays in the environment.
cat >"$work/ready.sh" <<READY
#!/bin/sh
echo "kwin ready on \$DISPLAY" >"$work/ready.log"
READY
chmod +x "$work/ready.sh"
: >"$work/ready.log"
# Its screenshots are for any caller here, not only for programs it trusts.
XDG_RUNTIME_DIR=$work/runtime KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    "$work/kwin_wayland" --virtual --xwayland --width 1280 --height 1024 --socket kwin \
    "$work/ready.sh" </dev/null >"$work/kwin.log" 2>&1 &
kwin=$!
on_exit stop_child "$kwin"
wait_for_line "$work/ready.log" '^kwin ready on :[0-9]+$' 30 "$kwin" ||
    die "KWin did not start: $(cat "$work/kwin.log")"
DISPLAY=$(sed -n 's/^kwin ready on //p' "$work/ready.log")
export DISPLAY WAYLAND_DISPLAY=$work/runtime/kwin XDG_RUNTIME_DIR=$work/runtime
export PSYTEST_KWIN_LOG=$work/kwin.log
unset QT_QPA_PLATFORM
status=0
"$@" || status=$?
if ((status != 0)); then
    echo "KWin said:" >&2
    grep -v '^>' "$work/kwin.log" | tail -n 40 >&2
fi
exit "$status"
