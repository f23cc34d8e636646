#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the accessibility check: a private session bus with the accessibility
# bus on it, the real program in a real X window (or a Wayland one, under
# with-weston.sh), and a client that reads and drives it as a screen reader
# would. Usage: atspi.sh [--own-bus] PROGRAM [CLIENT [READER]] (under
# with-xvfb.sh or with-weston.sh; --own-bus where the session bus is the
# test's own already, as under with-kwin.sh); CLIENT is a script here, atspi_check.py unless given. The
# client finds what the program says in PSYTEST_PROGRAM_LOG.
# READER, a script here, runs a screen reader beside the client; it logs to
# the file PSYTEST_READER_LOG names, where the client finds it.
# Reader and client each write a line to the descriptor PSYTEST_READY_FD
# once their listeners are registered (atspi_ready.py); only then does the
# program start, so that its bridge serves them from its first window.
set -euo pipefail

# Window titles are matched as UTF-8, whatever locale the caller has.
export LC_ALL=C.UTF-8

if [[ "${1:-}" == --own-bus ]]; then
    shift
else
    exec dbus-run-session -- bash "$0" --own-bus "$@"
fi
program=$1
client=${2:-atspi_check.py}
reader=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

launcher_program=$(bash "$here/find-atspi-launcher.sh") || fail "no at-spi-bus-launcher (at-spi2-core) is installed"


work=$(mktemp -d)
launcher='' pid='' readerpid='' clientpid=''
# shellcheck disable=SC2317 # called by on_exit
cleanup() {
    for p in $pid $clientpid $readerpid $launcher; do
        stop_child "$p"
    done
    unmount_portal "$work/runtime/doc"
    rm -rf "$work"
}
on_exit cleanup

# Under with-weston.sh the program draws through Wayland, otherwise through X.
if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=wayland
else
    export QT_QPA_PLATFORM=xcb
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The portals the bus may start for the program keep their mounts in it.
services_use "$XDG_RUNTIME_DIR"
"$launcher_program" --launch-immediately >"$work/bus.log" 2>&1 &
launcher=$!
# Clients ask the session bus for the accessibility bus: the launcher must
# own its name first, or the bus would start a second one.
timeout 30 gdbus wait --session --timeout 30 org.a11y.Bus ||
    fail "the accessibility bus launcher did not start: $(cat "$work/bus.log")"

# Starts script $2 in the background as $1, with the ready descriptor, and
# waits for its line; the script's end before that is a failure.
start_listener() {
    local what=$1 script=$2 line
    mkfifo "$work/$what.ready"
    PSYTEST_READY_FD=3 /usr/bin/python3 "$here/$script" 3>"$work/$what.ready" &
    eval "${what}pid=\$!"
    if ! read -r -t 60 line <"$work/$what.ready" || [[ "$line" != ready ]]; then
        fail "the $what ($script) did not start listening"
    fi
}

if [[ -n "$reader" ]]; then
    export PSYTEST_READER_LOG=$work/reader.log
    start_listener reader "$reader"
fi
# The client may read what the program says.
export PSYTEST_PROGRAM_LOG=$work/program.log
start_listener client "$client"

# The bridge is on whenever an accessibility bus is there to talk to.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$PSYTEST_PROGRAM_LOG" 2>&1 &
pid=$!

status=0
wait "$clientpid" || status=$?
clientpid=
if ((status == 0)); then
    ended=0
    wait_at_most "$pid" 10 || ended=$?
    pid=
    if ((ended == 124)); then
        echo "FAIL: the program did not end within 10 s of the menu's close button" >&2
        status=1
    elif ((ended != 0)); then
        echo "FAIL: the program ended with exit code $ended" >&2
        status=1
    else
        echo "ok: the program ended"
    fi
fi
if ((status != 0)); then
    echo "The program said:" >&2
    grep -v '^\[ *[0-9.]*\] ' "$PSYTEST_PROGRAM_LOG" >&2 || true
    # A message written in the middle of a Wayland trace line is left out
    # above; the trace's end shows it, and what the program did last.
    if grep -q '^\[ *[0-9.]*\] ' "$PSYTEST_PROGRAM_LOG"; then
        echo "The end of its Wayland trace:" >&2
        tail -n 20 "$PSYTEST_PROGRAM_LOG" >&2
    fi
fi
exit "$status"
