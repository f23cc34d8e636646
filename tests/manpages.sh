#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built manual pages read right through man: the English one under LANG=C,
# the Chinese one under a Chinese UTF-8 locale, where its text shows, and
# under LANG=C, where it reads as the English one. Any word on stderr (troff's
# "can't find special character", man's own) fails, as does a page without
# its text; troff's warnings are on, as lintian has them (a macro that is not
# there among them). Usage: manpages.sh ENGLISH_PAGE CHINESE_PAGE
set -uo pipefail
# shellcheck source=../scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

english_page=$1 chinese_page=$2
english='Ten light-hearted psychology tests'
chinese='十個輕鬆有趣的心理測驗'
work=$(mktemp -d)
on_exit rm -rf "$work"

# The Chinese page under zh_TW.UTF-8: the system's, else one made here from
# the C library's locale sources (Debian's locales), else C.UTF-8, which
# gives man the same character set.
chinese_locale=zh_TW.UTF-8 locales=
if ! locale -a 2>/dev/null | grep -qix 'zh_TW\.utf-\?8'; then
    if command -v localedef >/dev/null && [[ -e /usr/share/i18n/locales/zh_TW ]] &&
        localedef -c -i zh_TW -f UTF-8 "$work/zh_TW.UTF-8" 2>"$work/localedef" &&
        [[ -e "$work/zh_TW.UTF-8/LC_CTYPE" ]]; then
        locales=$work
    else
        say "no zh_TW.UTF-8 locale, nor its sources to make one: the Chinese page under C.UTF-8"
        chinese_locale=C.UTF-8
    fi
fi

failures=0
# read_page PAGE LOCALE TEXT: man prints PAGE under LOCALE with TEXT in it and
# nothing on stderr.
read_page() {
    local page=$1 locale=$2 text=$3
    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u MANPAGER -u PAGER -u MANOPT \
        ${locales:+LOCPATH="$locales"} LANG="$locale" MANWIDTH=80 \
        man --warnings -l "$page" >"$work/out" 2>"$work/err"
    local status=$?
    if ((status != 0)) || [[ -s "$work/err" ]] || ! grep -qF -- "$text" "$work/out"; then
        warn "FAIL: man -l $(basename "$(dirname "$page")")/$(basename "$page") under LANG=$locale" \
            "ended with $status; it wrote to stderr:"
        head -n 20 "$work/err" >&2
        warn "and to stdout, where '$text' was to be:"
        head -n 20 "$work/out" >&2
        failures=$((failures + 1))
        return
    fi
    say "man -l reads $(basename "$page") under LANG=$locale"
}

# check_page PAGE: troff has nothing to say of PAGE as lintian runs it:
# UTF-8 output, no locale but C.UTF-8, every warning on.
check_page() {
    env -i PATH="$PATH" LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=120 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null 2>"$work/err"
    if [[ -s "$work/err" ]]; then
        warn "FAIL: troff warns of $(basename "$(dirname "$1")")/$(basename "$1"):"
        head -n 20 "$work/err" >&2
        failures=$((failures + 1))
        return
    fi
    say "troff has nothing to say of $(basename "$1") as lintian runs it"
}

check_page "$english_page"
check_page "$chinese_page"
read_page "$english_page" C "$english"
read_page "$chinese_page" "$chinese_locale" "$chinese"
read_page "$chinese_page" C "$english"
((failures == 0)) || die "FAIL: $failures of the pages did not read right"
