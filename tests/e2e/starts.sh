#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program without a display. With Qt's own options, given as Qt
# takes them or with "=", it passes once Qt has loaded the offscreen platform
# they choose: the command line went on to Qt and was not refused. With a
# display no server answers, the program says so in one line and ends with
# status 1. Usage: starts.sh PROGRAM
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

program=$1
work=$(mktemp -d)
pid=
on_exit rm -rf "$work"
# Each start runs under a bound of its own, which also bounds its end once
# it is asked to stop (timeout kills it 5 s after passing the signal on).
stop_started() {
    [[ -n "$pid" ]] || return 0
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}
on_exit stop_started
failures=0

# Each start, its arguments separated by spaces.
for start in '-platform offscreen -reverse -style Fusion' '--platform=offscreen' \
    '-platform=offscreen -style=Fusion'; do
    read -ra arguments <<<"$start"
    timeout -k 5 90 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        QT_LOGGING_RULES=qt.core.library.debug=true \
        "$program" "${arguments[@]}" >"$work/log" 2>&1 &
    pid=$!
    if wait_for_line "$work/log" 'libqoffscreen[^"]*" loaded library' 60 "$pid"; then
        say "$start: the program went on to the offscreen platform"
    else
        warn "FAIL: $start: the program did not go on to the offscreen platform; it wrote:"
        cat "$work/log" >&2
        failures=$((failures + 1))
    fi
    stop_started
done

# A display that no server has: neither its socket nor its abstract one.
display=99
while [[ -e /tmp/.X11-unix/X$display ]] || grep -q "@/tmp/.X11-unix/X$display\$" /proc/net/unix; do
    display=$((display + 1))
done
timeout -k 5 60 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES \
    LANG=C DISPLAY=":$display" "$program" >"$work/out" 2>"$work/err"
status=$?
expected="psytest: no display can be reached (DISPLAY=:$display); choose a platform with -platform xcb|wayland|offscreen"
if ((status == 1)) && [[ "$(cat "$work/err")" == "$expected" && ! -s "$work/out" ]]; then
    say "DISPLAY=:$display: the program said that no display can be reached"
else
    warn "FAIL: DISPLAY=:$display: the program ended with $status, not 1 with one line; it wrote:"
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
fi
((failures == 0)) || die "FAIL: $failures of the starts went wrong"
