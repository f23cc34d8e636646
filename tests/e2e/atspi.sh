#!/usr/bin/env bash
# Runs the accessibility check: a private session bus with the accessibility
# bus on it, the real program in a real X window (or a Wayland one, under
# with-weston.sh), and a client that reads and drives it as a screen reader
# would. Usage: atspi.sh PROGRAM [CLIENT [READER]] (under with-xvfb.sh or
# with-weston.sh); CLIENT is a script here, atspi_check.py unless given. The
# client finds what the program says in PSYTEST_PROGRAM_LOG.
# READER, a script here, runs a screen reader from before the program starts:
# it is given a folder, logs there to reader.log and makes reader.ready once
# it listens; the client finds the log in PSYTEST_READER_LOG.
set -euo pipefail

# Window titles are matched as UTF-8, whatever locale the caller has.
export LC_ALL=C.UTF-8

program=$1
client=${2:-atspi_check.py}
reader=${3:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

launcher_program=$(bash "$here/find-atspi-launcher.sh") || {
    echo "FAIL: no at-spi-bus-launcher (at-spi2-core) is installed" >&2
    exit 1
}

if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" || -z "${PSYTEST_ATSPI_SESSION:-}" ]]; then
    exec env PSYTEST_ATSPI_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
launcher= pid= readerpid=
cleanup() {
    for p in $pid $readerpid $launcher; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Under with-weston.sh the program draws through Wayland, otherwise through X.
if [[ -n "${WAYLAND_DISPLAY:-}" ]]; then
    export QT_QPA_PLATFORM=wayland
else
    export QT_QPA_PLATFORM=xcb
fi
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$launcher_program" --launch-immediately >"$work/bus.log" 2>&1 &
launcher=$!

if [[ -n "$reader" ]]; then
    export PSYTEST_READER_LOG=$work/reader.log
    /usr/bin/python3 "$here/$reader" "$work" >"$work/reader.out" 2>&1 &
    readerpid=$!
    for _ in $(seq 300); do
        [[ -e "$work/reader.ready" ]] && break
        sleep 0.1
    done
    if [[ ! -e "$work/reader.ready" ]]; then
        echo "FAIL: the screen reader did not start" >&2
        cat "$work/reader.out" >&2
        exit 1
    fi
fi

# The client may read what the program says.
export PSYTEST_PROGRAM_LOG=$work/program.log
# The bridge is on whenever an accessibility bus is there to talk to.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$PSYTEST_PROGRAM_LOG" 2>&1 &
pid=$!

status=0
/usr/bin/python3 "$here/$client" || status=$?
if ((status == 0)); then
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: the program did not end after 關閉" >&2
        status=1
    else
        wait "$pid" || { echo "FAIL: the program ended with an error" >&2; status=1; }
        pid=
        echo "ok: the program ended"
    fi
fi
if ((status != 0)); then
    echo "The program said:" >&2
    grep -v '^\[ *[0-9.]*\] ' "$PSYTEST_PROGRAM_LOG" >&2 || true
fi
exit "$status"
