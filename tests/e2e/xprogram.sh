# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Shared by the scripts that drive the real program in a real X window:
# start it, wait for its windows, type and click into them, see it end.
# Source it; it needs DISPLAY (e.g. under with-xvfb.sh) and xdotool.

# Window titles are matched as UTF-8, whatever locale the caller has.
export LC_ALL=C.UTF-8

readonly WAIT=10 # seconds any single wait may take
# Qt's whole-number scale factor for the program; positions given to click()
# and sizes are those of the layout, and are scaled here.
readonly SCALE=${PSYTEST_E2E_SCALE:-1}

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The windows as the build describes them (PSYTEST_MODEL): model caption
# WINDOW [CONTROL], model geometry WINDOW [CONTROL], model centre WINDOW
# CONTROL and more (tests/model.py).
model() { python3 "$(dirname "${BASH_SOURCE[0]}")/../model.py" "$@"; }
MENU=$(model caption form1) || exit
CLOSE=$(model caption form1 Command1) || exit
# shellcheck disable=SC2034 # read by the scripts that source this one
readonly MENU CLOSE

work=$(mktemp -d)
pid=

fail() {
    echo "FAIL: $*" >&2
    if [[ -s "$work/program.log" ]]; then
        echo "The program said:" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}
pass() { echo "ok: $*"; }

cleanup() {
    stop_child "$pid"
    rm -rf "$work"
}
trap cleanup EXIT

[[ -n "${DISPLAY:-}" ]] || fail "no DISPLAY; run this under with-xvfb.sh"
[[ "$SCALE" =~ ^[1-9]$ ]] || fail "PSYTEST_E2E_SCALE must be a whole number from 1 to 9, not '$SCALE'"
for tool in xdotool timeout; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

# Starts the program $1, with the environment's NAME=VALUE pairs that follow;
# what it writes goes to $work/program.log.
start_program() {
    [[ -x "$1" ]] || fail "no program at '$1'"
    # It must draw through X itself, at the layout's own scale or SCALE times it.
    export QT_QPA_PLATFORM=xcb
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING
    if ((SCALE != 1)); then
        export QT_SCALE_FACTOR=$SCALE
    fi
    export XDG_RUNTIME_DIR=$work/runtime
    install -d -m 700 "$XDG_RUNTIME_DIR"
    env "${@:2}" "$1" >"$work/program.log" 2>&1 &
    pid=$!
}

alive() { kill -0 "$pid" 2>/dev/null; }

# shellcheck disable=SC2001 # each of a class of characters escaped
regex_escape() { sed 's/[][\\.*^$?+(){}|]/\\&/g' <<<"$1"; }

# Titles of the mapped top-level windows, one a line, sorted.
visible_titles() {
    local id
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        xdotool getwindowname "$id" 2>/dev/null || true
    done | sort
}

# Waits until the window titled exactly $1 is the only visible one; prints its id.
expect_only() {
    local title=$1 deadline=$((SECONDS + WAIT)) seen ids
    timeout "$WAIT" xdotool search --sync --onlyvisible --name "^$(regex_escape "$title")\$" \
        >/dev/null 2>&1 || true
    while :; do
        alive || fail "the program ended while waiting for '$title'"
        seen=$(visible_titles)
        if [[ "$seen" == "$title" ]]; then
            read -ra ids <<<"$(xdotool search --onlyvisible --name "^$(regex_escape "$title")\$" | xargs)"
            ((${#ids[@]} == 1)) || fail "${#ids[@]} windows '$title' are visible, expected one"
            echo "${ids[0]}"
            return
        fi
        ((SECONDS < deadline)) || fail "expected only '$title' visible, but visible are: [${seen//$'\n'/, }]"
        sleep 0.1
    done
}

# Saves a picture of window $1 as $2 (needs ImageMagick) and checks it has the
# window's size.
snapshot() {
    local id=$1 file=$2 got want
    timeout "$WAIT" import -window "$id" "$file" || fail "could not photograph window $id"
    got=$(identify -format '%wx%h' "$file")
    want=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: *//p')
    [[ "$got" == "$want" ]] || fail "picture $file is $got, the window is $want"
}

# The same as snapshot, once window $1 is drawn: two pictures in a row alike,
# and more than a blank.
settled_snapshot() {
    local id=$1 file=$2 deadline=$((SECONDS + WAIT)) changed
    snapshot "$id" "$work/settling.png"
    while :; do
        sleep 0.1
        snapshot "$id" "$file"
        changed=$(compare -metric AE "$work/settling.png" "$file" null: 2>&1 || true)
        [[ "${changed%% *}" == 0 && "$(identify -format '%k' "$file")" -gt 1 ]] && return
        ((SECONDS < deadline)) || fail "window $id was still being drawn after ${WAIT} s"
        cp "$file" "$work/settling.png"
    done
}

click() {
    local id=$1 x=$(($2 * SCALE)) y=$(($3 * SCALE))
    timeout "$WAIT" xdotool mousemove --window "$id" "$x" "$y" click 1 ||
        fail "could not click at ($x,$y) in window $id"
}

# Clicks the middle of control $3 of the design $2 in window $1.
click_on() {
    local x y
    read -r x y < <(model centre "$2" "$3") || fail "no control $3 in $2"
    click "$1" "$x" "$y"
}

# Without a window manager, keys go to the X input focus: put it on the window first.
keys() {
    local id=$1
    shift
    timeout "$WAIT" xdotool windowfocus --sync "$id" || fail "could not focus window $id"
    [[ "$(xdotool getwindowfocus)" == "$id" ]] || fail "window $id did not take the focus"
    timeout "$WAIT" xdotool key --delay 30 "$@" || fail "could not type $*"
}

# Clicks the menu's close button on the menu $1 and expects the program to end well.
close_program() {
    local status=0
    click_on "$1" form1 Command1
    wait_at_most "$pid" "$WAIT" || status=$?
    pid=
    ((status != 124)) || fail "the program still ran ${WAIT} s after $CLOSE"
    ((status == 0)) || fail "the program ended with exit code $status after $CLOSE"
    pass "$CLOSE ends the program with exit code 0"
}
