#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program under a real X11 window manager: the menu and tests A, G and J,
# each where its design puts it, a test window moving and closing only, off
# the taskbar where the window manager's switcher still reaches it, back at
# its place whatever the window manager's keys and requests do to it
# (maximise, fullscreen, shade, minimise, after which it is active again),
# and back in front with Alt+Tab from another program. A picture of the whole
# screen with test G in front.
# Usage: wm.sh WM PROGRAM   (WM: openbox, xfwm4, icewm, fluxbox, kwin_x11,
# metacity, mutter or marco;
# needs DISPLAY, e.g. under with-xvfb.sh, a session bus of its own, and
# PSYTEST_SHOTS, e.g. under in-pictures.sh)
set -euo pipefail

if (($# != 2)) || [[ -z "${PSYTEST_SHOTS:-}" ]]; then
    echo "usage: PSYTEST_SHOTS=DIR $0 WM PROGRAM" >&2
    exit 2
fi
wm=$1 program=$2
shots=$PSYTEST_SHOTS

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xprogram.sh
source "$here/xprogram.sh"

# What each window manager does of its own, as measured:
#   keys     its own keys that maximise or fullscreen the active window
#            (Openbox and KWin bind none by default: requests alone there)
#   skip     whether a test window is kept off its taskbar: Xfwm4's Alt+Tab
#            leaves out windows that the taskbar leaves out, so there it
#            keeps its entry
#   allowed  actions it offers a test window beyond moving and closing that
#            no hint takes away (Openbox and KWin keep minimising)
#   ready    the window, by class, that shows its panel is up
#   switcher the class (instance) of the window it shows while cycling, if
#            it takes Alt's release only once that is drawn: Xfwm4 holds the
#            keyboard before it listens, and misses a release that comes
#            in between
keys=() skip=yes allowed=() ready= switcher=
helpers=() bus_config=
config=$work/config
mkdir -p "$config"
export HOME=$config XDG_CONFIG_HOME=$config/.config XDG_CACHE_HOME=$config/.cache
# GIO's files are local here: on the desktop's virtual file systems, Openbox
# asks the session bus for their daemon as it starts, and waits, after it
# has named its check window, for as long as the daemon takes to start; a
# window mapped meanwhile is not managed.
export GIO_USE_VFS=local
# The portals the test's own bus may start keep their mounts in the test's
# runtime folder, which the program gets too.
mkdir -p -m 700 "$work/runtime"
services_use "$work/runtime"
# A face with Chinese for the window manager's own titles and taskbar.
readonly CJK_FONT="Noto Sans CJK TC"
case $wm in
openbox)
    command=(openbox)
    allowed=(_NET_WM_ACTION_MINIMIZE)
    ;;
xfwm4)
    [[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || fail "xfwm4 needs a session bus: run this under dbus-run-session"
    command=(xfwm4 --compositor=off)
    helpers=(xfce4-panel)
    keys=(alt+F10 alt+F11)
    skip=no
    ready=Xfce4-panel
    switcher=xfwm4
    ;;
icewm)
    mkdir -p "$config/icewm"
    for key in TitleFontNameXft MenuFontNameXft StatusFontNameXft QuickSwitchFontNameXft \
        NormalTaskBarFontNameXft ActiveTaskBarFontNameXft ToolButtonFontNameXft; do
        echo "$key=\"$CJK_FONT:size=10\""
    done >"$config/icewm/prefoverride"
    export ICEWM_PRIVCFG=$config/icewm
    command=(icewm)
    keys=(alt+F10 alt+F11)
    ready=TaskBar
    ;;
fluxbox)
    [[ -r /etc/X11/fluxbox/init ]] || fail "no /etc/X11/fluxbox/init"
    # Without a ~/.fluxbox, Fluxbox starts by writing its defaults over the
    # configuration it is given.
    mkdir -p "$config/.fluxbox"
    # It draws a title in one face, with no fallback (and takes no face from
    # an overlay): its style's own, copied with a face that has Chinese.
    style=$(sed -n 's/^session.styleFile: *//p' /etc/X11/fluxbox/init)
    [[ -e "$style" ]] || fail "no fluxbox style at '$style'"
    cp -r "$style" "$config/style"
    theme=$config/style
    [[ -d "$theme" ]] && theme=$theme/theme.cfg
    grep -q '^\*font:' "$theme" || fail "fluxbox's style $style names no *font"
    sed -i "s|^\*font:.*|*font: $CJK_FONT-9|" "$theme"
    sed -e "s|^session.keyFile:.*|session.keyFile: /etc/X11/fluxbox/keys|" \
        -e "s|^session.styleFile:.*|session.styleFile: $config/style|" \
        /etc/X11/fluxbox/init >"$config/init"
    command=(fluxbox -rc "$config/init")
    keys=(alt+F10 alt+F11)
    ;;
kwin_x11)
    # Its shortcuts, Alt+Tab among them, come through kglobalaccel: KWin 5's
    # a bus of its own starts, and nothing else (on a bus that offered
    # Plasma's notifications, it would start a waiter for Plasma's splash
    # screen that outlives the test by a minute); KWin 6 has it within.
    mkdir -p "$config/services"
    accel=/usr/share/dbus-1/services/org.kde.kglobalaccel.service
    if [[ -e "$accel" ]]; then
        cp "$accel" "$config/services/"
    fi
    cat >"$config/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$config</listen>
  <servicedir>$config/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    # No compositing, which only costs time here.
    export KWIN_COMPOSE=N
    # A bus of this test's own, a child stopped with the others: under
    # dbus-run-session, which ends when asked to, its daemon would live on.
    bus_config=$config/bus.conf
    command=(kwin_x11)
    allowed=(_NET_WM_ACTION_MINIMIZE)
    ;;
metacity | marco)
    # Like Xfwm4, their switchers leave out a window kept off the taskbar
    # (Marco needs MATE's settings schemas to start).
    command=("$wm" --no-composite)
    keys=(alt+F10)
    skip=no
    ;;
mutter)
    command=(mutter --x11 --replace)
    keys=(alt+F10)
    skip=no
    ;;
*) fail "no window manager '$wm' known" ;;
esac
for tool in "${command[0]}" "${helpers[@]}" ${bus_config:+dbus-daemon} xprop xwininfo wmctrl xterm import convert stdbuf /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

others=()
watch= bus=
cleanup() {
    stop_child "$pid"
    stop_child "$watch"
    local other
    for other in "${others[@]}"; do stop_child "$other"; done
    # The window manager's bus last, once nothing uses it.
    stop_child "$bus"
    unmount_portal "$work/runtime/doc"
    rm -rf "$work"
}

# The window manager is up once it names its check window on the root (EWMH).
# Every root property is watched: one whose name the server does not know
# yet could not be. Line by line, as the file is read while it is written.
stdbuf -oL xprop -root -spy >"$work/check.log" 2>&1 &
watch=$!
wm_environment=()
if [[ -n "$bus_config" ]]; then
    mkfifo "$work/bus.address"
    dbus-daemon --config-file="$bus_config" --nofork --print-address=3 3>"$work/bus.address" \
        >"$work/bus.log" 2>&1 &
    bus=$!
    read -r -t 20 address <"$work/bus.address" || fail "the window manager's bus did not start: $(cat "$work/bus.log")"
    wm_environment=("DBUS_SESSION_BUS_ADDRESS=$address")
fi
env "${wm_environment[@]}" "${command[@]}" >"$work/wm.log" 2>&1 &
wm_pid=$!
others+=("$wm_pid")
wait_for_line "$work/check.log" '^_NET_SUPPORTING_WM_CHECK\(WINDOW\): window id' 20 "$wm_pid" ||
    fail "$wm did not start: $(cat "$work/wm.log")"
stop_child "$watch"
watch=
# The window manager's own window that it names on the root.
checked=$(($(xprop -root _NET_SUPPORTING_WM_CHECK | sed -n 's/.*# *\(0x[0-9a-f]*\).*/\1/p')))
for helper in "${helpers[@]}"; do
    "$helper" >"$work/$helper.log" 2>&1 &
    others+=($!)
done
if [[ -n "$ready" ]]; then
    timeout 20 xdotool search --sync --onlyvisible --class "^$ready\$" >/dev/null ||
        fail "$wm's panel did not show"
fi
pass "$wm runs"

# The window's X properties, one a line.
atoms() { xprop -id "$1" "$2" | sed -n 's/^[^=]*= //p' | tr -d ' ' | tr ',' '\n'; }
# Where the client area stands on the screen, as X has it: xdotool adds the
# frame's extents under some window managers (Xfwm4).
client_at() { xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left [XY]: *\(-\?[0-9]*\)$/\1/p' | paste -sd,; }
size_of() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: *//p'; }

# Where the client of window $1 must stand if its design says $2 (x,y):
# there, under every window manager measured (Qt asks for static gravity).
expected_at() { echo "$2"; }

# Waits until window $1 stands at $2 (x,y) with size $3, visible and in no
# other state; $4 says after what.
expect_placed() {
    local id=$1 at=$2 size=$3 what=$4 deadline=$((SECONDS + WAIT)) got state
    while :; do
        got="$(client_at "$id") $(size_of "$id")"
        state=$(atoms "$id" _NET_WM_STATE | grep -E 'MAXIMIZED|FULLSCREEN|HIDDEN|SHADED' || true)
        [[ "$got" == "$at $size" && -z "$state" ]] &&
            [[ "$(xwininfo -id "$id" | sed -n 's/^ *Map State: *//p')" == IsViewable ]] && return
        ((SECONDS < deadline)) ||
            fail "$what: window $id is at ${got:-nowhere} ${state//$'\n'/ }, expected $at $size"
        sleep 0.05
    done
}

# Waits until window $1's _NET_WM_STATE does ($2 = yes) or does not hold $3.
expect_state() {
    local id=$1 want=$2 atom=$3 deadline=$((SECONDS + WAIT)) has
    while :; do
        has=no
        atoms "$id" _NET_WM_STATE | grep -qx "$atom" && has=yes
        [[ "$has" == "$want" ]] && return
        ((SECONDS < deadline)) || fail "window $id: $atom is not as expected ($want)"
        sleep 0.05
    done
}

# Returns once the window manager has dealt with all that came before: it
# handles keys and requests in order, and this one shows in the state of the
# other program's window, which nothing else changes.
wm_settled() {
    wmctrl -i -r "$other" -b add,above
    expect_state "$other" yes _NET_WM_STATE_ABOVE
    wmctrl -i -r "$other" -b remove,above
    expect_state "$other" no _NET_WM_STATE_ABOVE
}

active() { local a; a=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *\(0x[0-9a-f]*\).*/\1/p'); echo $((${a:-0})); }
# Waits until window $1 is the active one.
expect_active() {
    local id=$1 what=$2 deadline=$((SECONDS + WAIT))
    while (($(active) != id)); do
        ((SECONDS < deadline)) ||
            fail "$what: the active window is $(active) '$(xdotool getwindowname "$(active)" 2>&1)', not $id"
        sleep 0.05
    done
}

# Activates window $1 and waits until X gives it the keyboard, not only the
# window manager names it active.
activate() {
    local id=$1 deadline=$((SECONDS + WAIT)) top
    timeout "$WAIT" xdotool windowactivate --sync "$id" >/dev/null 2>&1 ||
        fail "could not activate window $id"
    expect_active "$id" "activating it"
    while :; do
        (($(xdotool getwindowfocus) == id)) && return
        ((SECONDS < deadline)) || fail "window $id does not have the keyboard: $(xdotool getwindowfocus) has"
        sleep 0.05
    done
}

# Alt+Tab to window $1. Alt is let go once the window manager is cycling:
# once it has made the window active already, or shows its switcher, or
# holds the keyboard. Let go sooner, the release could come before it looks
# for it, and the switch would wait for ever.
switch_back() {
    local id=$1 deadline=$((SECONDS + WAIT))
    # The pointer off the middle of the screen: Xfwm4's switcher, shown
    # there, takes the window whose icon is under it.
    xdotool mousemove 1279 512 || fail "could not move the pointer"
    timeout "$WAIT" xdotool keydown alt key Tab || fail "could not type Alt+Tab"
    until (($(active) == id)) || cycling; do
        ((SECONDS < deadline)) || {
            xdotool keyup alt
            fail "$wm did not start switching windows on Alt+Tab"
        }
        sleep 0.05
    done
    timeout "$WAIT" xdotool keyup alt || fail "could not let go of Alt"
}

# Whether the window manager is cycling through windows.
cycling() {
    local popup
    if [[ -n "$switcher" ]]; then
        for popup in $(xdotool search --onlyvisible --classname "^$switcher\$" 2>/dev/null); do
            ((popup != checked)) && return 0
        done
        return 1
    fi
    /usr/bin/python3 "$here/keyboard_held.py"
}

press() {
    local id=$1
    shift
    activate "$id"
    timeout "$WAIT" xdotool key --delay 30 "$@" || fail "could not type $*"
}

# Each window's id, class, process and place, for a failure's message.
describe_windows() {
    local id
    for id in "$@"; do
        printf '[%s %s pid %s at %s %s] ' "$id" "$(xprop -id "$id" WM_CLASS 2>&1 | sed 's/^[^=]*= //')" \
            "$(xprop -id "$id" _NET_WM_PID 2>&1 | sed 's/^[^=]*= //')" "$(client_at "$id" 2>&1)" "$(size_of "$id" 2>&1)"
    done
}

# Waits for the one visible window titled exactly $1, of process $2 if
# given, up to $3 seconds (default WAIT); prints its id. A search fails when
# a window goes while it is read (the menu as a test opens): it is asked
# again. It walks the tree while the window manager reparents, so a window
# moved under its frame meanwhile is listed twice: once is enough. Mutter 48
# draws its frames in a client of its own, whose frame windows carry their
# clients' titles: a window is found by its process too.
window_titled() {
    local ids=() deadline=$((SECONDS + ${3:-$WAIT})) owner=() program=
    [[ -n "${2:-}" ]] && owner=(--all --pid "$2")
    while :; do
        read -ra ids <<<"$(xdotool search --onlyvisible "${owner[@]}" --name "^$(regex_escape "$1")\$" 2>/dev/null | sort -u | xargs)"
        ((${#ids[@]} > 1)) && fail "${#ids[@]} windows '$1' are visible, expected one: $(describe_windows "${ids[@]}")"
        ((${#ids[@]} == 1)) && break
        if ((SECONDS >= deadline)); then
            [[ -z "$pid" ]] || program="; the program $(alive && echo runs || echo ended), its output: $(tail -n 20 "$work/program.log" 2>/dev/null)"
            fail "no window '$1' showed; active is $(active) '$(xdotool getwindowname "$(active)" 2>&1)', visible: [$(visible_titles | paste -sd,)]$program; the windows: $(xwininfo -root -tree 2>&1 | grep -v '(has no name)' | head -n 30)"
        fi
        sleep 0.05
    done
    echo "${ids[0]}"
}

locale=()
for name in LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LANGUAGE; do
    locale+=(-u "$name")
done
# The other program, to switch away to, first: once the window manager
# shows it, the window manager manages windows, which naming its check
# window does not yet mean. As long as a server may take to start.
xterm -geometry 60x10+700+600 -T other >/dev/null 2>&1 &
others+=($!)
other=$(window_titled other "${others[-1]}" 20)
pass "$wm manages windows"

start_program "$program" "${locale[@]}" LANG=zh_TW.UTF-8

readonly MENU_AT=159,116 MENU_SIZE=426x377
menu=$(window_titled "$MENU" "$pid")
expect_placed "$menu" "$(expected_at "$menu" $MENU_AT)" $MENU_SIZE "the menu"
pass "the menu stands at its place"

# title, keys on the menu that open it, its designed place and size, keys that end it
tests=("社交|space|178,155|396x345|Return|A"
    "選擇異性時的標準|Tab Tab Tab Tab Tab Tab space|156,157|386x237|Tab Tab Return|G"
    "以動物測心理|Tab Tab Tab Tab Tab Tab Tab Tab Tab space|173,148|396x309|Return|J")
for entry in "${tests[@]}"; do
    IFS='|' read -r title opening at size ending letter <<<"$entry"
    read -ra opening <<<"$opening"
    read -ra ending <<<"$ending"
    press "$menu" "${opening[@]}"
    form=$(window_titled "$title" "$pid")
    at=$(expected_at "$form" "$at")
    expect_placed "$form" "$at" "$size" "test $letter"
    pass "test $letter stands at its place"

    # What it offers: moving and closing, no resizing, no other size.
    [[ "$(xprop -id "$form" WM_NORMAL_HINTS)" == *"minimum size: ${size/x/ by }"*"maximum size: ${size/x/ by }"* ]] ||
        fail "test $letter's size hints are not fixed at $size: $(xprop -id "$form" WM_NORMAL_HINTS)"
    offered=$(atoms "$form" _NET_WM_ALLOWED_ACTIONS)
    [[ -n "$offered" ]] || fail "$wm sets no allowed actions on test $letter"
    for action in _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT \
        _NET_WM_ACTION_RESIZE; do
        if grep -qx "$action" <<<"$offered" && [[ " ${allowed[*]} " != *" $action "* ]]; then
            fail "$wm offers $action on test $letter"
        fi
    done
    grep -qx _NET_WM_ACTION_CLOSE <<<"$offered" || fail "$wm offers no closing on test $letter"
    grep -qx _NET_WM_ACTION_MOVE <<<"$offered" || fail "$wm offers no moving on test $letter"
    pass "$wm offers test $letter moving and closing: ${offered//$'\n'/ }"
    skipping=no
    atoms "$form" _NET_WM_STATE | grep -qx _NET_WM_STATE_SKIP_TASKBAR && skipping=yes
    [[ "$skipping" == "$skip" ]] || fail "test $letter skips the taskbar: $skipping, expected $skip"
    pass "test $letter keeps off the taskbar: $skipping"

    # Whatever the window manager is asked, the window comes back.
    for key in "${keys[@]}"; do
        press "$form" "$key"
        wm_settled
        expect_placed "$form" "$at" "$size" "test $letter after $key"
        pass "test $letter is back at its place after $key"
    done
    for request in "-b add,maximized_vert,maximized_horz" "-b add,fullscreen" "-b add,shaded"; do
        read -ra request <<<"$request"
        wmctrl -i -r "$form" "${request[@]}"
        wm_settled
        expect_placed "$form" "$at" "$size" "test $letter after wmctrl ${request[*]}"
        pass "test $letter is back at its place after wmctrl ${request[*]}"
    done
    xdotool windowminimize "$form"
    wm_settled
    expect_placed "$form" "$at" "$size" "test $letter after minimising it"
    expect_active "$form" "test $letter back from its minimise"
    pass "test $letter is back at its place after minimising it, and active"

    # Away to the other program and back with the window manager's switcher.
    activate "$other"
    switch_back "$form"
    expect_active "$form" "Alt+Tab from the other program"
    pass "Alt+Tab brings test $letter back from the other program"
    if [[ "$letter" == G ]]; then
        import -window root "$shots/screen.png" || fail "could not photograph the screen"
        convert "$shots/screen.png" -resize 50% "$shots/small.png" ||
            fail "could not make the small picture"
        pass "the screen with test G (screen.png, small.png)"
    fi

    press "$form" "${ending[@]}"
    menu=$(window_titled "$MENU" "$pid")
    expect_placed "$menu" "$(expected_at "$menu" $MENU_AT)" $MENU_SIZE "the menu after test $letter"
    pass "ending test $letter brings the menu back at its place"
done

close_program "$menu"
