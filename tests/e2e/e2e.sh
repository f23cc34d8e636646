#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program in a real X window: the mouse and the keyboard walk
# through the menu and every test, and each window is photographed.
# Usage: e2e.sh PROGRAM [NAME=VALUE | -u NAME]...
# (needs DISPLAY, e.g. under with-xvfb.sh); what follows the program is
# handed to env(1) for it, after a Taiwanese user's locale. The pictures go
# into the folder PSYTEST_SHOTS names, this run's own (in-pictures.sh).
set -euo pipefail

if (($# < 1)) || [[ -z "${PSYTEST_SHOTS:-}" ]]; then
    echo "usage: PSYTEST_SHOTS=DIR $0 PROGRAM [NAME=VALUE | -u NAME]..." >&2
    exit 2
fi
program=$1
shots=$PSYTEST_SHOTS
shift

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xprogram.sh
source "$here/xprogram.sh"

readonly LETTERS=ABCDEFGHIJ
# A window's text must visibly change by more than a focus mark does.
readonly MIN_CHANGED_PIXELS=2000
# Texts that answer are dark orange; a few lines of them cover this many pixels.
readonly ANSWER_COLOUR='#C04000'
readonly MIN_ANSWER_PIXELS=500

for tool in import compare convert identify; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done

mkdir -p "$shots"
# LANG alone says the locale, as for most users.
locale=()
for name in LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY LC_MESSAGES LANGUAGE; do
    locale+=(-u "$name")
done
start_program "$program" "${locale[@]}" LANG=zh_TW.UTF-8 "$@"

expect_size() {
    local id=$1 want=$(($(cut -dx -f1 <<<"$2") * SCALE))x$(($(cut -dx -f2 <<<"$2") * SCALE)) what=$3 got
    got=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: *//p')
    [[ "$got" == "$want" ]] || fail "$what is ${got:-of unknown size}, expected $want"
}

# Pixels of picture $1 near the answer colour.
answer_pixels() {
    convert "$1" -alpha off -fuzz 25% -fill black +opaque "$ANSWER_COLOUR" \
        -fill white -opaque "$ANSWER_COLOUR" -format '%[fx:round(mean*w*h)]' info:
}

# Waits until window $1, titled $2, looks clearly different from picture $3;
# keeps the new look in $4. With $6, the new look must also show that many
# pixels of answering text.
expect_changed() {
    local id=$1 title=$2 before=$3 after=$4 what=$5 deadline=$((SECONDS + WAIT)) changed=0
    local need=${6:-0} answered=0
    while :; do
        if ! alive || [[ "$(visible_titles)" != "$title" ]]; then
            fail "$what: '$title' is no longer the only visible window"
        fi
        snapshot "$id" "$after"
        changed=$(compare -metric AE "$before" "$after" null: 2>&1 || true)
        changed=${changed%% *}
        [[ "$changed" =~ ^[0-9]+$ ]] || fail "could not compare pictures: $changed"
        if ((changed > MIN_CHANGED_PIXELS)); then
            ((need == 0)) && return
            answered=$(answer_pixels "$after")
            [[ "$answered" =~ ^[0-9]+$ ]] || fail "could not count answering pixels: $answered"
            ((answered >= need)) && return
        fi
        ((SECONDS < deadline)) ||
            fail "$what: the window barely changed ($changed pixels) or shows no answer ($answered pixels)"
        sleep 0.1
    done
}

menu=$(expect_only "$MENU")
expect_size "$menu" 426x377 "the menu"
snapshot "$menu" "$shots/menu.png"
pass "the menu is shown (menu.png)"

# Test C with the mouse: option C, its first answer, then End test.
click "$menu" 60 136
form=$(expect_only "你常把苦水倒往何處?")
expect_size "$form" 401x312 "test C"
pass "option C opens test C and closes the menu"
snapshot "$form" "$work/before.png"
click "$form" 150 120
expect_changed "$form" "你常把苦水倒往何處?" "$work/before.png" "$shots/Form4.png" "answer 1 of test C"
pass "answer 1 of test C shows its analysis (Form4.png)"
click "$form" 192 276
menu=$(expect_only "$MENU")
pass "End test in test C returns to the menu"

# Tests D, E and F with the keyboard alone: the focus starts on option A.
tests=("3 反唇相對 Form5" "4 是否會輕易改變想法? Form6" "5 妳常帶給其他人什麼麻煩呢? Form7")
for entry in "${tests[@]}"; do
    read -r tabs title picture <<<"$entry"
    letter=${LETTERS:tabs:1}
    tab_keys=()
    for ((i = 0; i < tabs; i++)); do tab_keys+=(Tab); done
    keys "$menu" "${tab_keys[@]}" space
    form=$(expect_only "$title")
    pass "$tabs Tab and Space open test $letter and close the menu"
    snapshot "$form" "$work/before.png"
    # The focus is on End test; the first answer is next in order.
    keys "$form" Tab space
    expect_changed "$form" "$title" "$work/before.png" "$shots/$picture.png" "answer 1 of test $letter"
    pass "Tab and Space choose an answer of test $letter ($picture.png)"
    keys "$form" shift+Tab Return
    menu=$(expect_only "$MENU")
    pass "Shift+Tab and Return end test $letter and return to the menu"
done

# Test G with the keyboard: both orderings typed, then one character too many.
readonly TEST_G=選擇異性時的標準
keys "$menu" Tab Tab Tab Tab Tab Tab space
form=$(expect_only "$TEST_G")
expect_size "$form" 386x237 "test G"
pass "6 Tab and Space open test G and close the menu"
snapshot "$form" "$work/before.png"
# The focus starts in the first box; Tab goes on to the second, and on to
# End test, so that no blinking caret is in the picture.
keys "$form" 3 2 1 5 4 Tab 5 4 3 2 1 Tab
expect_changed "$form" "$TEST_G" "$work/before.png" "$shots/Form8.png" "the orderings of test G"
pass "32154 and 54321 show their criteria in test G (Form8.png)"
# Back in the second box its text is selected; End goes behind it.
keys "$form" shift+Tab End 1
timeout "$WAIT" xdotool search --sync --onlyvisible --name '^錯誤$' >/dev/null 2>&1 ||
    fail "a sixth character in test G brought no message"
read -ra ids <<<"$(xdotool search --onlyvisible --name '^錯誤$' | xargs)"
((${#ids[@]} == 1)) || fail "${#ids[@]} messages '錯誤' are visible, expected one"
settled_snapshot "${ids[0]}" "$shots/Form8-message.png"
pass "a sixth character in test G brings the message 錯誤 (Form8-message.png)"
keys "${ids[0]}" Return
form=$(expect_only "$TEST_G")
pass "Return dismisses the message and test G stays open"
keys "$form" Tab Return
menu=$(expect_only "$MENU")
pass "Tab and Return end test G and return to the menu"

# Test A with the keyboard: Space on option A, then arrow keys through the list.
keys "$menu" space
form=$(expect_only "社交")
expect_size "$form" 396x345 "test A"
pass "Space opens test A and closes the menu"
snapshot "$form" "$work/before.png"
# The list follows End test; the first Down selects its first item.
keys "$form" Tab Down Down Down Down Down
expect_changed "$form" "社交" "$work/before.png" "$shots/form2.png" "item 5 of test A"
pass "Tab and the arrow keys select item 5 of test A (form2.png)"
keys "$form" shift+Tab Return
menu=$(expect_only "$MENU")
pass "Shift+Tab and Return end test A and return to the menu"

# Test B: one Tab and Space open it, the mouse answers both questions.
keys "$menu" Tab space
form=$(expect_only "別人眼中的你")
expect_size "$form" 364x304 "test B"
pass "Tab and Space open test B and close the menu"
snapshot "$form" "$work/before.png"
click "$form" 128 120 # question one: 常看
click "$form" 212 168 # question two: 不常看
expect_changed "$form" "別人眼中的你" "$work/before.png" "$shots/Form3.png" "both answers of test B"
pass "answering both questions of test B shows an analysis (Form3.png)"
click "$form" 176 284
menu=$(expect_only "$MENU")
pass "End test in test B returns to the menu"

# Test I with the keyboard and the mouse: the shortest way through its
# questions, to a personality type that closes both answers.
readonly TEST_I=測驗你的性格
keys "$menu" Tab Tab Tab Tab Tab Tab Tab Tab space
form=$(expect_only "$TEST_I")
expect_size "$form" 394x308 "test I"
pass "8 Tab and Space open test I and close the menu"
snapshot "$form" "$work/before.png"
# From End test, Tab reaches the first answer: it takes question 1, the
# second answer takes 2 and 9, and the mouse answers 16, 10 and 14.
keys "$form" Tab space Tab space space
click "$form" 60 84
click "$form" 60 84
click "$form" 60 116
expect_changed "$form" "$TEST_I" "$work/before.png" "$shots/Form10.png" "the answers of test I" \
    "$MIN_ANSWER_PIXELS"
pass "six answers of test I lead to a personality type (Form10.png)"
# The closed answers handed the focus on to End test.
keys "$form" Return
menu=$(expect_only "$MENU")
pass "Return ends test I and returns to the menu"

# Tests J and H step by step with the keyboard alone: answer, then Continue,
# which for H brings the rose question with its options blank.
tests=("9 以動物測心理 Form11 396x309 4" "7 對愛情的態度 Form9 434x384 2")
for entry in "${tests[@]}"; do
    read -r tabs title picture size to_continue <<<"$entry"
    letter=${LETTERS:tabs:1}
    tab_keys=()
    for ((i = 0; i < tabs; i++)); do tab_keys+=(Tab); done
    keys "$menu" "${tab_keys[@]}" space
    form=$(expect_only "$title")
    expect_size "$form" "$size" "test $letter"
    pass "$tabs Tab and Space open test $letter and close the menu"
    snapshot "$form" "$work/before.png"
    keys "$form" Tab space
    expect_changed "$form" "$title" "$work/before.png" "$work/answered.png" "answer 1 of test $letter"
    pass "Tab and Space choose an answer of test $letter"
    # From the first answer, Continue is $to_continue Tabs on.
    tab_keys=()
    for ((i = 0; i < to_continue; i++)); do tab_keys+=(Tab); done
    keys "$form" "${tab_keys[@]}" space
    expect_changed "$form" "$title" "$work/answered.png" "$shots/$picture.png" "Continue in test $letter"
    pass "Continue moves test $letter to its second step ($picture.png)"
    # After Continue the next stop is End test.
    keys "$form" Tab Return
    menu=$(expect_only "$MENU")
    pass "Tab and Return end test $letter and return to the menu"
done

close_program "$menu"
echo "screenshots are in $shots"
