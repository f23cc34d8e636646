#!/usr/bin/env bash
# The real program on a machine without any Traditional Chinese font: it says
# so once on standard error, and still runs through a test and ends well.
# Usage: nofont.sh PROGRAM   (needs DISPLAY, e.g. under with-xvfb.sh)
set -euo pipefail

if (($# != 1)); then
    echo "usage: $0 PROGRAM" >&2
    exit 2
fi
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xprogram.sh
source "$here/xprogram.sh"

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
export FONTCONFIG_FILE=$work/fonts.conf

start_program "$1"
menu=$(expect_only "$MENU")
pass "the menu is shown without a Traditional Chinese font"
click "$menu" 60 136
form=$(expect_only "你常把苦水倒往何處?")
click "$form" 192 276
menu=$(expect_only "$MENU")
pass "test C opens and ends"
close_program "$menu"

readonly NOTICE="no Traditional Chinese font found"
told=$(grep -c "$NOTICE" "$work/program.log" || true)
((told == 1)) || fail "the missing font was told $told times, expected once"
pass "the missing font is told once on standard error"
