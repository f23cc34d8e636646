#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program under i3, a tiling X11 window manager, with its own default
# configuration and bar, started as a program that i3 did not start (no
# I3SOCK, no XDG_CURRENT_DESKTOP: the program finds i3 by the socket it
# names on the root window). The menu and test G float at their designed
# places and sizes; test G, tiled by the user (Alt+Shift+Space) or made
# fullscreen (Alt+F), comes back to both; the menu is back at its place
# after it. A picture of the whole screen with test G floating.
# Usage: i3.sh PROGRAM   (under with-xvfb.sh; PSYTEST_SHOTS set)
set -euo pipefail

if (($# != 1)) || [[ -z "${PSYTEST_SHOTS:-}" ]]; then
    echo "usage: PSYTEST_SHOTS=DIR $0 PROGRAM" >&2
    exit 2
fi
program=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xprogram.sh
source "$here/xprogram.sh"
for tool in i3 i3-msg xprop xwininfo import stdbuf; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done
[[ -r /etc/i3/config ]] || fail "no /etc/i3/config"

others=()
cleanup() {
    stop_child "$pid"
    local other
    for other in "${others[@]}"; do stop_child "$other"; done
    rm -rf "$work"
}

# i3's default configuration, without what it starts beside itself (its
# first-run wizard, which takes the keyboard, a screen locker, applets).
grep -v '^exec' /etc/i3/config >"$work/config"
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_RUNTIME_DIR=$work/runtime
install -d -m 700 "$XDG_RUNTIME_DIR"
unset I3SOCK XDG_CURRENT_DESKTOP
# Every root property is watched: one whose name the server does not know
# yet could not be.
stdbuf -oL xprop -root -spy >"$work/socket.log" 2>&1 &
others+=($!)
i3 -c "$work/config" >"$work/i3.log" 2>&1 &
others+=($!)
wait_for_line "$work/socket.log" '^I3_SOCKET_PATH\(UTF8_STRING\) = ' 20 "$!" ||
    fail "i3 did not start: $(cat "$work/i3.log")"
socket=$(i3 --get-socketpath) || fail "i3 names no socket"
pass "i3 runs, its socket named on the root window"

# i3's window events, one a line, from here on: heard once a visit to
# another workspace is.
stdbuf -oL i3-msg -s "$socket" -t subscribe -m '["window","workspace"]' >"$work/events.log" 2>&1 &
others+=($!)
deadline=$((SECONDS + WAIT))
until grep -q '"change":"init"' "$work/events.log"; do
    ((SECONDS < deadline)) || fail "i3 told of no workspace: $(cat "$work/events.log")"
    i3-msg -s "$socket" 'workspace number 2; workspace number 1' >/dev/null
    sleep 0.1
done

client_at() { xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *\(-\?[0-9]*\)$/\1/p' | paste -sd,; }
size_of() { xwininfo -id "$1" | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd x; }

# Waits until window $1's client area stands at $2 (x,y) with size $3; $4 says after what.
# Waits until window $1 has the client area of the design $2; $3 says which.
expect_placed() {
    local id=$1 what=$3 deadline=$((SECONDS + WAIT)) got left top width height
    read -r left top width height < <(model geometry "$2") || fail "no window $2 in the model"
    while :; do
        got="$(client_at "$id") $(size_of "$id")"
        [[ "$got" == "$left,$top ${width}x$height" ]] && return
        ((SECONDS < deadline)) ||
            fail "$what: window $id is at ${got:-nowhere}, expected $left,$top ${width}x$height"
        sleep 0.05
    done
}

# Waits for i3's $2-th event of change $1 ("floating", "fullscreen_mode")
# on window $3 since the start.
expect_events() {
    local change=$1 count=$2 id=$3 deadline=$((SECONDS + WAIT))
    until (($(grep -c "\"change\":\"$change\".*\"window\":$((id))," "$work/events.log" || true) >= count)); do
        ((SECONDS < deadline)) || fail "i3 told of no $change change $count on window $id: $(tail -c 600 "$work/events.log")"
        sleep 0.05
    done
}

window_titled() {
    timeout "$WAIT" xdotool search --sync --onlyvisible --name "^$(regex_escape "$1")\$" 2>/dev/null | head -n 1 ||
        fail "no window '$1' showed; the program $(alive && echo runs || echo ended)"
}

press() {
    local id=$1
    shift
    timeout "$WAIT" xdotool windowactivate --sync "$id" >/dev/null 2>&1 || fail "could not activate window $id"
    timeout "$WAIT" xdotool key --delay 30 "$@" || fail "could not type $*"
}

start_program "$program" LANG=zh_TW.UTF-8
menu=$(window_titled "$MENU")
expect_placed "$menu" form1 "the menu"
pass "the menu floats at its place and size"

press "$menu" Tab Tab Tab Tab Tab Tab space
form=$(window_titled "$(model caption Form8)")
expect_placed "$form" Form8 "test G"
pass "test G floats at its place and size"

# Tiled by i3's own key, and floated again at once.
press "$form" alt+shift+space
expect_events floating 2 "$form"
expect_placed "$form" Form8 "test G after Alt+Shift+Space"
pass "tiled, test G floats again at its place and size"
import -window root "$PSYTEST_SHOTS/screen.png" || fail "could not photograph the screen"
convert "$PSYTEST_SHOTS/screen.png" -resize 50% "$PSYTEST_SHOTS/small.png" || fail "could not make the small picture"

press "$form" alt+f
expect_events fullscreen_mode 2 "$form"
expect_placed "$form" Form8 "test G after Alt+F"
pass "made fullscreen, test G is back at its place and size"

press "$form" Tab Tab Return
menu=$(window_titled "$MENU")
expect_placed "$menu" form1 "the menu after test G"
pass "ending test G brings the menu back at its place"
close_program "$menu"
