#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a sway of its own on wlroots' headless back end,
# with XWayland, in a private runtime folder. sway refuses to run as root:
# run as root, it runs as nobody, and so must the X clients of its XWayland,
# which admits its own user's alone; the command finds the prefix that runs
# a program as that user in PSYTEST_AS_USER (empty when not root), and sway
# through SWAYSOCK, WAYLAND_DISPLAY and DISPLAY.
# Usage: with-sway.sh COMMAND [ARGS...]
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"
command -v sway >/dev/null || die "sway is not installed"

# Run as root, sway's user must reach the folder: the test's temporary
# folder may be under a private one (root's home), /tmp is not.
if ((EUID == 0)); then
    work=$(mktemp -d -p /tmp)
else
    work=$(mktemp -d)
fi
on_exit rm -rf "$work"

as_user=()
if ((EUID == 0)); then
    command -v setpriv >/dev/null ||
        die "sway refuses to run as root, and runs as nobody here through setpriv (util-linux), which is missing"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# The X sockets' folder belongs to root, or later X servers (KWin's and GNOME
# Shell's XWayland) refuse it; made first by an XWayland run as nobody, it
# is nobody's, as a run stopped before this check was made may have left it.
if ((EUID == 0)); then
    install -d -m 1777 /tmp/.X11-unix
    if [[ "$(stat -c %u /tmp/.X11-unix)" != 0 ]]; then
        chown root:root /tmp/.X11-unix
        chmod 1777 /tmp/.X11-unix
    fi
fi
chmod 755 "$work"
mkdir -m 700 "$work/runtime" "$work/home"
if ((EUID == 0)); then
    chown 65534:65534 "$work/runtime" "$work/home"
fi
# Said once every output and XWayland's display are set up.
cat >"$work/config" <<'CONFIG'
output HEADLESS-1 resolution 1280x1024
xwayland enable
exec echo "sway ready on $DISPLAY"
CONFIG
chmod 644 "$work/config"

# In the test's folder: as nobody, the caller's may be out of reach. What
# marks the suite's processes goes along.
(cd "$work" && exec env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    ${PSYTEST_SUITE:+PSYTEST_SUITE="$PSYTEST_SUITE"} ${PSYTEST_TEST:+PSYTEST_TEST="$PSYTEST_TEST"} \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway -c "$work/config") </dev/null >"$work/sway.out" 2>&1 &
sway=$!
on_exit stop_child "$sway"
wait_for_line "$work/sway.out" '^sway ready on :[0-9]+$' 20 "$sway" ||
    die "sway did not start: $(cat "$work/sway.out")"
DISPLAY=$(sed -n 's/^sway ready on //p' "$work/sway.out")
sockets=("$work"/runtime/sway-ipc.*.sock)
waylands=("$work"/runtime/wayland-[0-9])
export DISPLAY SWAYSOCK=${sockets[0]} WAYLAND_DISPLAY=${waylands[0]}
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home PSYTEST_AS_USER="${as_user[*]}"
unset QT_QPA_PLATFORM
status=0
"$@" || status=$?
exit "$status"
