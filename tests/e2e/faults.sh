#!/usr/bin/env bash
# The real program where the machine around it falls short: no font of the
# system covers its texts, the program that opens addresses fails, or there is
# none. It still draws every text in the face it carries, exactly as where the
# system has Chinese fonts, and the menu stays open and usable.
# Usage: faults.sh PROGRAM   (needs DISPLAY, e.g. under with-xvfb.sh)
set -euo pipefail

if (($# != 1)); then
echo "usage: $0 PROGRAM" >&2
exit 2
fi
program=$1
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xprogram.sh
source "$here/xprogram.sh"

readonly NOTICE="could not be loaded"
readonly TEST_C=你常把苦水倒往何處?

# Where the menu shows its contact addresses.
click_home_page() { click "$1" 100 344; }
click_email() { click "$1" 100 360; }

# Saves a picture of window $1 as $2.
photograph() {
timeout "$WAIT" import -window "$1" "$2" || fail "could not photograph window $1"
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
click "$menu" 60 136
form=$(expect_only "$TEST_C")
photograph "$form" "$2"
click "$form" 192 276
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

# Only the Latin fonts of DejaVu remain, if even those are installed.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <cachedir>$work/fontcache</cachedir>
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont><glob>/usr/share/fonts/truetype/dejavu/*</glob></acceptfont>
  </selectfont>
</fontconfig>
CONF

# An opener that takes the address and fails, as one with no browser behind it does.
mkdir "$work/failing" "$work/none"
cat >"$work/failing/xdg-open" <<OPENER
#!/bin/sh
echo "\$1" >>"$work/opened"
exit 3
OPENER
chmod +x "$work/failing/xdg-open"

for tool in import compare; do
command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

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
click_email "$menu"
sleep 0.5 # a failure has nothing to wait for
menu=$(expect_only "$MENU")
pass "with no opener the menu stays open"
menu=$(visit_test_c "$menu" "$work/test-c.png")
pass "test C opens and ends after that"
expect_same "$work/test-c-bare.png" "$work/test-c.png" "test C without the system's Chinese fonts"
pass "test C looks the same with and without the system's Chinese fonts"
close_program "$menu"
! grep -q "$NOTICE" "$work/program.log" || fail "the face the program carries was reported missing"
pass "nothing is reported missing"
