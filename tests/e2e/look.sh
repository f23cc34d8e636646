#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same walk as e2e_check.py on another kind of desktop, whose pictures must be
# pixel for pixel those of the plain one.
# Usage: look.sh PROGRAM VARIANT   (needs DISPLAY; run by in-pictures.sh,
# whose root holds the plain walk's pictures as e2e/)
#   fonts    fontconfig offers Noto CJK and DejaVu only
#   dark     the GTK platform theme, with GTK's dark Adwaita
#   c        the C locale
#   scale-F  QT_SCALE_FACTOR=F, a factor below 1, which the program draws at 1
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../../scripts/lib.sh
source "$here/../../scripts/lib.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"

if (($# != 2)) || [[ -z "${PSYTEST_SHOTS:-}" || -z "${PSYTEST_SHOTS_ROOT:-}" ]]; then
    warn "usage: in-pictures.sh ROOT NAME $0 PROGRAM fonts|dark|c|scale-F"
    exit 2
fi
program=$1 variant=$2 shots=$PSYTEST_SHOTS
work=$(mktemp -d)
on_exit rm -rf "$work"

# The folders that hold the faces of these families, as fontconfig knows them.
font_dirs() {
    fc-list --format '%{family[0]}\t%{file}\n' |
        awk -F '\t' '$1 ~ /^(Noto (Sans|Serif) CJK|DejaVu)/ { sub("/[^/]*$", "", $2); print $2 }' |
        sort -u
}

case $variant in
fonts)
    command -v fc-list >/dev/null || fail "'fc-list' is not installed"
    mapfile -t dirs < <(font_dirs)
    ((${#dirs[@]} > 0)) || fail "no Noto CJK or DejaVu fonts are installed (fonts-noto-cjk, fonts-dejavu-core)"
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        printf '  <dir>%s</dir>\n' "${dirs[@]}"
        echo "  <cachedir>$work/fontconfig</cachedir>"
        echo '</fontconfig>'
    } >"$work/fonts.conf"
    families=$(FONTCONFIG_FILE=$work/fonts.conf fc-list --format '%{family[0]}\n' | sort -u)
    grep -q '^AR PL' <<<"$families" && fail "the limited fontconfig still offers AR PL faces"
    echo "fontconfig offers: ${families//$'\n'/, }"
    environment=(FONTCONFIG_FILE="$work/fonts.conf")
    ;;
dark)
    environment=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
    ;;
c)
    environment=(LANG=C)
    ;;
scale-*)
    factor=${variant#scale-}
    [[ "$factor" =~ ^0?\.[0-9]+$ ]] || fail "'$factor' is no scale factor below 1"
    environment=(QT_SCALE_FACTOR="$factor")
    ;;
*)
    fail "unknown variant '$variant'"
    ;;
esac

# The plain walk's pictures as they are now: another run may publish new ones.
plain=$work/plain
mkdir "$plain"
pictures_copy "$PSYTEST_SHOTS_ROOT" e2e "$plain" ||
    fail "no pictures of the plain walk in $PSYTEST_SHOTS_ROOT/e2e (the e2e test takes them)"

python3 "$here/e2e_check.py" "$program" "${environment[@]}"

# Every picture of the plain walk, in the same place, pixel for pixel.
shopt -s nullglob
pictures=("$plain"/*.png)
((${#pictures[@]} > 0)) || fail "no pictures of the plain walk in $PSYTEST_SHOTS_ROOT/e2e"
differing=()
for picture in "${pictures[@]}"; do
    name=$(basename "$picture" .png)
    [[ -f "$shots/$name.png" ]] || fail "the $variant walk took no picture $name.png"
    plain_size=$(identify -format '%wx%h' "$picture")
    size=$(identify -format '%wx%h' "$shots/$name.png")
    if [[ "$size" != "$plain_size" ]]; then
        echo "$name: $size under '$variant', $plain_size in the plain walk" >&2
        differing+=("$name")
        continue
    fi
    pixels=$(compare -metric AE "$picture" "$shots/$name.png" "$shots/$name-diff.png" 2>&1 || true)
    pixels=${pixels%% *}
    [[ "$pixels" =~ ^[0-9]+$ ]] || fail "could not compare $name.png: $pixels"
    if ((pixels > 0)); then
        echo "$name: $pixels pixels differ under '$variant' (see $shots/$name-diff.png)" >&2
        differing+=("$name")
    else
        rm -f "$shots/$name-diff.png"
    fi
done
((${#differing[@]} == 0)) || fail "under '$variant' these windows look different: ${differing[*]}"
echo "ok: all ${#pictures[@]} pictures under '$variant' are those of the plain walk"
