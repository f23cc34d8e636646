#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# readme_commands.sh against small trees of its own, one a case: a README (and
# maybe a guide in docs/) and the scripts it names, in a git repository (or a
# tree without one); each must pass, or fail naming the fault.
# Usage: readme_commands_cases.sh SOURCE_DIR
# The cases hold shell text, not to be expanded here.
# shellcheck disable=SC2016
set -euo pipefail

# shellcheck source=../scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

checker=$1/tests/readme_commands.sh
work=$(mktemp -d)
on_exit rm -rf "$work"

# The scripts a case puts in its tree, by kind.
write_script() {
    local file=$1 kind=$2
    mkdir -p "$(dirname "$file")"
    case $kind in
    good | plain | untracked | gitplain) printf '#!/usr/bin/env bash\necho fine\n' >"$file" ;;
    broken) printf '#!/bin/bash\nif then fi\n' >"$file" ;;
    noshebang) printf 'echo fine\n' >"$file" ;;
    guide) printf '# Guide\n\n```sh\n./scripts/gone.sh --now\n```\n' >"$file" ;;
    helps) printf '#!/bin/sh\ncase "$1" in\n--help) echo "usage: x";;\nesac\n' >"$file" ;;
    nohelp) printf '#!/bin/sh\ncase "$1" in\n--help) exit 2;;\nesac\n' >"$file" ;;
    esac
    case $kind in
    plain | gitplain | guide) chmod 644 "$file" ;;
    *) chmod 755 "$file" ;;
    esac
}

# NAME@EXPECTED ("pass", or what the failure must say)@README (printf's \n)@
# FILE=KIND... ("nogit" first: a tree without git)[@COMMAND... the README must
# name]. A file of the kind "guide" is docs/guide.md, which names gone.sh.
cases=(
    'named and executable@pass@```sh\n./scripts/run.sh   # runs it\n```\n@scripts/run.sh=good'
    'a missing script@which the tree lacks@```sh\n./scripts/gone.sh\n```\n@scripts/run.sh=good'
    'executable on disk, 100644 in git@mode is 100644@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=gitplain'
    'not executable at all@mode is 100644@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=plain'
    'not tracked by git@git does not track@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=untracked'
    'shell syntax broken@bash -n finds@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=broken'
    'no #! line@no #! line@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=noshebang'
    'answers --help@pass@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=helps'
    'fails its own --help@says it answers --help@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=nohelp'
    'behind sudo and variables@mode is 100644@```sh\nsudo CI=true X=1 ./scripts/run.sh --all\n```\n@scripts/run.sh=plain'
    'after && in a pipeline@which the tree lacks@```sh\ncd . && true | ./tools/gone.sh\n```\n@scripts/run.sh=good'
    'bash FILE needs no mode@pass@```sh\nbash scripts/lib.sh\n```\n@scripts/lib.sh=plain'
    'bash FILE missing@which the tree lacks@```sh\nbash scripts/gone.sh\n```\n@scripts/run.sh=good'
    'named in the text@mode is 100644@Run `./scripts/run.sh` now.\n@scripts/run.sh=plain'
    'a prompt before it@which the tree lacks@```console\n$ ./scripts/gone.sh\n```\n@scripts/run.sh=good'
    'in a comment only@pass@```sh\n./scripts/run.sh  # not ./scripts/gone.sh\n```\n@scripts/run.sh=good'
    'another language block@pass@```python\n./scripts/gone.sh\n```\n```sh\n./scripts/run.sh\n```\n@scripts/run.sh=good'
    'made by a build@pass@```sh\n./scripts/run.sh\nbuild/psytest --version\n```\n@scripts/run.sh=good'
    'no command at all@found no command@Nothing to run.\n@scripts/run.sh=good'
    'only what a build makes@found no command@```sh\nbuild/psytest\n```\n@scripts/run.sh=good'
    'a diagram in an untagged block@pass@```\nshell/   the menu\n./scripts/run.sh\n```\n@scripts/run.sh=good'
    'an untagged block that runs a script@which the tree lacks@```\n./scripts/gone.sh\n```\n```sh\n./scripts/run.sh\n```\n@scripts/run.sh=good'
    'a guide in docs/@docs/guide.md: ./scripts/gone.sh@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=good docs/guide.md=guide'
    'a source archive, not executable@mode is not executable@```sh\n./scripts/run.sh\n```\n@nogit scripts/run.sh=plain'
    'a source archive, executable@pass@```sh\n./scripts/run.sh\n```\n@nogit scripts/run.sh=good'
    'both commands named@pass@```sh\n./scripts/run.sh\n./scripts/test.sh\n```\n@scripts/run.sh=good scripts/test.sh=good@./scripts/run.sh ./scripts/test.sh'
    'one of them dropped@names no command ./scripts/test.sh@```sh\n./scripts/run.sh\n```\n@scripts/run.sh=good scripts/test.sh=good@./scripts/run.sh ./scripts/test.sh'
)

failures=0 case_number=0
for row in "${cases[@]}"; do
    IFS=@ read -r name expected readme files required <<<"$row"
    tree=$work/$((++case_number))
    mkdir -p "$tree"
    printf '%b' "$readme" >"$tree/README.md"
    read -ra files <<<"$files"
    git=true
    if [[ "${files[0]}" == nogit ]]; then
        git=false
        files=("${files[@]:1}")
    else
        git -C "$tree" init -q
        printf '/build*/\n' >"$tree/.gitignore"
    fi
    for file in "${files[@]}"; do
        write_script "$tree/${file%%=*}" "${file#*=}"
        if $git && [[ "${file#*=}" != untracked ]]; then
            git -C "$tree" add -- "${file%%=*}"
            if [[ "${file#*=}" == gitplain ]]; then
                chmod 755 "$tree/${file%%=*}"
            fi
        fi
    done
    status=0
    read -ra required <<<"$required"
    output=$(bash "$checker" "$tree" "${required[@]}" 2>&1) || status=$?
    if [[ "$expected" == pass ]]; then
        if ((status != 0)); then
            warn "FAIL: $name: refused: $output"
            failures=$((failures + 1))
        fi
    elif ((status == 0)); then
        warn "FAIL: $name: passed, where it should say '$expected': $output"
        failures=$((failures + 1))
    elif [[ "$output" != *"$expected"* ]]; then
        warn "FAIL: $name: refused without saying '$expected': $output"
        failures=$((failures + 1))
    fi
    say "$name: $([[ "$expected" == pass ]] && echo passes || echo "refused, '$expected'")"
done
((failures == 0)) || fail "$failures of ${#cases[@]} cases went wrong"
say "all ${#cases[@]} cases as expected"
