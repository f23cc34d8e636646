#!/usr/bin/env bash
# The real program where the machine around it falls short: no font covers
# its texts, the program that opens addresses fails, or there is none. It says
# once that the font is missing, and the menu stays open and usable.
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

readonly NOTICE="no Traditional Chinese font found"
readonly TEST_C=你常把苦水倒往何處?

# Where the menu shows its contact addresses.
click_home_page() { click "$1" 100 344; }
click_email() { click "$1" 100 360; }

# Opens test C and ends it again; prints the menu's id.
visit_test_c() {
local menu=$1 form
click "$menu" 60 136
form=$(expect_only "$TEST_C")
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

start_program "$program" FONTCONFIG_FILE="$work/fonts.conf" PATH="$work/failing:$PATH"
menu=$(expect_only "$MENU")
pass "the menu is shown without a Traditional Chinese font"
click_home_page "$menu"
expect_opened "https://"
click_email "$menu"
expect_opened "mailto:"
menu=$(expect_only "$MENU")
pass "addresses handed to a failing opener leave the menu open"
menu=$(visit_test_c "$menu")
pass "test C opens and ends after that"
close_program "$menu"
told=$(grep -c "$NOTICE" "$work/program.log" || true)
((told == 1)) || fail "the missing font was told $told times, expected once"
pass "the missing font is told once on standard error"

# No opener at all, nor any browser Qt knows by name.
start_program "$program" PATH="$work/none"
menu=$(expect_only "$MENU")
click_home_page "$menu"
click_email "$menu"
sleep 0.5 # a failure has nothing to wait for
menu=$(expect_only "$MENU")
pass "with no opener the menu stays open"
menu=$(visit_test_c "$menu")
pass "test C opens and ends after that"
close_program "$menu"
! grep -q "$NOTICE" "$work/program.log" || fail "a font was reported missing that is there"
pass "an installed font is not reported missing"
