#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program where the machine around it falls short: no font of the
# system covers its texts, the program that opens addresses fails, or there is
# none. It still draws every text in the face it carries, exactly as where the
# system has Chinese fonts; a note under a contact tells when nothing could be
# started to open it (photographed), and the menu stays open and usable.
# Usage: PSYTEST_SHOTS=DIR faults.sh PROGRAM   (needs DISPLAY, e.g. under
# with-xvfb.sh; DIR is this run's own, see in-pictures.sh)
set -euo pipefail

if (($# != 1)) || [[ -z "${PSYTEST_SHOTS:-}" ]]; then
echo "usage: PSYTEST_SHOTS=DIR $0 PROGRAM" >&2
exit 2
fi
program=$1
shots=$PSYTEST_SHOTS
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xprogram.sh
source "$here/xprogram.sh"

for tool in fc-list xprop import identify convert compare; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done
mkdir -p "$shots"

readonly NOTICE="could not be loaded"
TEST_C=$(model caption Form4) || exit
readonly TEST_C

# Where the menu shows its contact addresses.
click_home_page() { click_on "$1" form1 Label14; }
click_email() { click_on "$1" form1 Label15; }
# Left of the contacts, where the pointer is over no control.
point_away() { timeout "$WAIT" xdotool mousemove --window "$1" 5 344 || fail "could not move the pointer"; }

# The program's visible tooltip windows, one id a line.
tooltips() {
local id
for id in $(xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP' && echo "$id"
done
return 0
}

# Waits until the program shows a note with some text in it; prints its id.
expect_note() {
local deadline=$((SECONDS + WAIT)) ids
while :; do
    read -ra ids <<<"$(tooltips | xargs)"
    if ((${#ids[@]} == 1)); then
        snapshot "${ids[0]}" "$work/note.png"
        # A note is text on a plain ground, never a plain box.
        if [[ "$(convert "$work/note.png" -colorspace gray -format '%[fx:standard_deviation > 0.05]' info:)" == 1 ]]; then
            echo "${ids[0]}"
            return
        fi
    fi
    ((SECONDS < deadline)) || fail "$1: no note was shown (${#ids[@]} tooltips)"
    sleep 0.1
done
}

# Moves the pointer off the contacts and waits until the note has gone.
dismiss_note() {
local deadline=$((SECONDS + WAIT))
point_away "$1"
while [[ -n "$(tooltips)" ]]; do
    ((SECONDS < deadline)) || fail "the note stays after the pointer left the contact"
    sleep 0.1
done
}

# Saves the screen around the menu $1 and its note $2 as picture $3.
photograph_note() {
local menu=$1 note=$2 file=$3 x y w h nx ny nw nh right bottom
eval "$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^X=/x=/p;s/^Y=/y=/p;s/^WIDTH=/w=/p;s/^HEIGHT=/h=/p')"
eval "$(xdotool getwindowgeometry --shell "$note" | sed -n 's/^X=/nx=/p;s/^Y=/ny=/p;s/^WIDTH=/nw=/p;s/^HEIGHT=/nh=/p')"
right=$((nx + nw > x + w ? nx + nw : x + w))
bottom=$((ny + nh > y + h ? ny + nh : y + h))
timeout "$WAIT" import -window root -crop "$((right - x))x$((bottom - y))+$x+$y" +repage "$file" ||
    fail "could not photograph the menu with its note"
}

# Saves a settled picture of window $1 as $2, the pointer out of the way.
photograph() {
timeout "$WAIT" xdotool mousemove 0 0 || fail "could not move the pointer away"
settled_snapshot "$1" "$2"
}

# Fails unless pictures $1 and $2 are the same to the pixel.
expect_same() {
local differ
differ=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
[[ "$differ" == 0 ]] || fail "$3 differs in ${differ%% *} pixels"
}

# Opens test C, photographs it as $2 and ends it again; prints the menu's id.
visit_test_c() {
local menu=$1 form
click_on "$menu" form1 Option3
form=$(expect_only "$TEST_C")
photograph "$form" "$2"
click_on "$form" Form4 Command1
expect_only "$MENU"
}

# Waits until the fake opener has been asked for an address starting with $1.
expect_opened() {
local deadline=$((SECONDS + WAIT))
until grep -q "^$1" "$work/opened" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "nothing was asked to open $1"
    sleep 0.1
done
}

# Only the Latin fonts of DejaVu remain, if even those are installed: only
# the folders that hold them are read, and any other face there is refused.
# Faces are chosen by family, not by file name, which fontconfig versions
# match differently.
{
    echo '<?xml version="1.0"?>'
    echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
    echo '<fontconfig>'
    fc-list -f '%{file}\n' ':family=DejaVu Sans' | while IFS= read -r file; do
        dirname "$file"
    done | sort -u | sed 's|.*|  <dir>&</dir>|'
    echo "  <cachedir>$work/fontcache</cachedir>"
    echo '  <selectfont>'
    echo '    <rejectfont><pattern/></rejectfont>'
    echo '    <acceptfont>'
    for family in 'DejaVu Sans' 'DejaVu Serif' 'DejaVu Sans Mono'; do
        echo "      <pattern><patelt name=\"family\"><string>$family</string></patelt></pattern>"
    done
    echo '    </acceptfont>'
    echo '  </selectfont>'
    echo '</fontconfig>'
} >"$work/fonts.conf"
FONTCONFIG_FILE="$work/fonts.conf" fc-list : family | grep -qv '^DejaVu' &&
    fail "fonts other than DejaVu remain: $(FONTCONFIG_FILE="$work/fonts.conf" fc-list : family | sort -u | xargs)"

# An opener that takes the address and fails, as one with no browser behind it does.
mkdir "$work/failing" "$work/none"
cat >"$work/failing/xdg-open" <<OPENER
#!/bin/sh
echo "\$1" >>"$work/opened"
exit 3
OPENER
chmod +x "$work/failing/xdg-open"

start_program "$program" FONTCONFIG_FILE="$work/fonts.conf" PATH="$work/failing:$PATH"
menu=$(expect_only "$MENU")
photograph "$menu" "$work/menu-bare.png"
pass "the menu is shown without a Chinese font on the system"
click_home_page "$menu"
expect_opened "https://"
click_email "$menu"
expect_opened "mailto:"
menu=$(expect_only "$MENU")
pass "addresses handed to a failing opener leave the menu open"
menu=$(visit_test_c "$menu" "$work/test-c-bare.png")
pass "test C opens and ends after that"
close_program "$menu"
! grep -q "$NOTICE" "$work/program.log" || fail "the face the program carries was reported missing"
pass "nothing is reported missing without the system's Chinese fonts"

# No opener at all, nor any browser Qt knows by name.
start_program "$program" PATH="$work/none"
menu=$(expect_only "$MENU")
photograph "$menu" "$work/menu.png"
expect_same "$work/menu-bare.png" "$work/menu.png" "the menu without the system's Chinese fonts"
pass "the menu looks the same with and without the system's Chinese fonts"
click_home_page "$menu"
note=$(expect_note "the home page with no opener")
snapshot "$note" "$shots/note.png"
photograph_note "$menu" "$note" "$shots/menu-note.png"
dismiss_note "$menu"
click_email "$menu"
expect_note "the address with no opener" >/dev/null
pass "with no opener a note under each contact tells so"
dismiss_note "$menu"
menu=$(expect_only "$MENU")
pass "with no opener the menu stays open"
menu=$(visit_test_c "$menu" "$work/test-c.png")
pass "test C opens and ends after that"
expect_same "$work/test-c-bare.png" "$work/test-c.png" "test C without the system's Chinese fonts"
pass "test C looks the same with and without the system's Chinese fonts"
close_program "$menu"
! grep -q "$NOTICE" "$work/program.log" || fail "the face the program carries was reported missing"
pass "nothing is reported missing"
