#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/tests.png, the README's picture of every test: the end-to-end
# test's photograph of each test window, two rows of five, each under its
# menu letter and topic in the program's own face.
# Usage: contact-sheet.sh [BUILD_DIR [OUTPUT]]   (defaults: build, docs/tests.png)
# BUILD_DIR must hold a built psytest-model and the pictures of a passed run of
# the e2e test (ctest --test-dir BUILD_DIR -R '^e2e$').
set -euo pipefail

# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build} output=${2:-docs/tests.png}
pictures=$build/screenshots/e2e
model=$build/app/psytest-model
face=resources/fonts/uming-psytest.ttf
command -v montage >/dev/null || die "montage is missing (Debian's imagemagick)"
command -v python3 >/dev/null || die "python3 is missing"
[[ -x "$model" ]] || die "no $model: build it (cmake --build $build --target psytest-model)"
[[ -d "$pictures" ]] || die "no $pictures: run the e2e test (ctest --test-dir $build -R '^e2e\$')"

# "NAME<TAB>LETTER TOPIC" for each test window, in the menu's order: the model
# lists the test windows as the menu does, its options Option1.. with the
# topics Label2.. beside them.
rows=$("$model" | python3 -c '
import json, sys
windows = json.load(sys.stdin)["windows"]
menu = {control["name"]: control["caption"] for control in windows[0]["controls"]}
for number, window in enumerate(windows[1:], start=1):
    topic = menu["Label%d" % (number + 1)].removeprefix("★分析：")
    print("%s\t%s %s" % (window["name"], menu["Option%d" % number], topic))
')

arguments=() width=0 height=0
while IFS=$'\t' read -r name label; do
    picture=$pictures/$name.png
    [[ -f "$picture" ]] || die "the e2e pictures lack $name.png"
    arguments+=(-label "$label" "$picture")
    size=$(identify -format '%w %h' "$picture")
    w=${size% *} h=${size#* }
    width=$((w > width ? w : width)) height=$((h > height ? h : height))
done <<<"$rows"
((${#arguments[@]} == 30)) || die "expected ten test windows in the model, got $((${#arguments[@]} / 3))"

# Each window at its own size, at the top of a tile as large as the largest,
# so that every caption stands on one line under its row; 128 colours keep
# the antialiased text and the file small.
montage -font "$face" -pointsize 16 -background white -fill black "${arguments[@]}" \
    -gravity north -extent "${width}x${height}" -tile 5x2 -geometry '+12+8' \
    -colors 128 -strip "PNG8:$output"
say "$output: $(identify -format '%wx%h' "$output"), $(($(stat -c %s "$output") / 1024)) kB"
