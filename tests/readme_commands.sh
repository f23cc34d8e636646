#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's commands run as written: every program a command of the README
# names by its path in the tree (in a ```sh block, a "$ " prompt left out, or
# in a `./...` span of the text) is there, tracked by git as executable
# (100755; without git, executable on disk), a script with a #! line that
# bash -n reads when it is a shell script, and answers --help when it says it
# does. "bash FILE" needs FILE alone. Paths that git ignores (build/...) are
# what a build makes, and left.
# Usage: readme_commands.sh TREE README [COMMAND...]  COMMANDs the README must name
set -euo pipefail

# shellcheck source=SCRIPTDIR/../scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

tree=$(cd "$1" && pwd) readme=$2
shift 2
required=("$@")
[[ -f "$readme" ]] || fail "no $readme"
in_git=false
if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    [[ "$(git -C "$tree" rev-parse --show-toplevel)" == "$tree" ]]; then
    in_git=true
fi

# The command lines: every line of a sh block, without its comment, and every
# span of the text that starts with ./
command_lines() {
    awk '
        /^[ \t]*```/ {
            if (fence) { fence = 0 } else { fence = 1; shell = ($0 ~ /```[ \t]*(sh|bash|shell|console)?[ \t]*$/) }
            next
        }
        fence && shell { sub(/^[ \t]*\$[ \t]+/, ""); sub(/(^|[ \t])#.*/, ""); print; next }
        !fence {
            line = $0
            while (match(line, /`[^`]+`/)) {
                span = substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, RSTART + RLENGTH)
                if (span ~ /^((sudo|env) +)?([A-Za-z_][A-Za-z0-9_]*=[^ ]* +)*\.\//) print span
            }
        }
    ' "$readme"
}

ignored() {
    if $in_git; then
        git -C "$tree" check-ignore -q --no-index -- "$1"
    else
        [[ "$1" == build* ]]
    fi
}

failures=0 checked=0 named=()
problem() {
    warn "FAIL: $*"
    failures=$((failures + 1))
}

# check COMMAND PATH NEED_EXECUTABLE
check() {
    local command=$1 path=${2#./} executable=$3 file mode first
    file=$tree/$path
    named+=("$2")
    if ignored "$path"; then
        say "'$command': $path is made by a build, not checked"
        return
    fi
    checked=$((checked + 1))
    if [[ ! -f "$file" ]]; then
        problem "'$command' names $path, which the tree lacks"
        return
    fi
    if $in_git; then
        mode=$(git -C "$tree" ls-files -s -- "$path" | cut -d' ' -f1)
        if [[ -z "$mode" ]]; then
            problem "'$command' names $path, which git does not track"
            return
        fi
    else
        mode=$([[ -x "$file" ]] && echo 100755 || echo "not executable")
    fi
    if [[ "$executable" == yes && "$mode" != 100755 ]]; then
        problem "'$command' runs $path, whose mode is $mode, not 100755 (git update-index --chmod=+x $path)"
    fi
    IFS= read -r first <"$file" || true
    if [[ "$executable" == yes && "$first" != '#!'* ]]; then
        problem "'$command' runs $path, which has no #! line"
    fi
    if [[ "$executable" == no || "$first" =~ ^\#!.*[/\ ](ba)?sh([[:space:]]|$) ]]; then
        bash -n "$file" 2>/dev/null || problem "'$command': bash -n finds $path broken: $(bash -n "$file" 2>&1 | head -1)"
    fi
    if [[ "$executable" == yes && "$mode" == 100755 ]] && grep -q -- '--help)' "$file"; then
        local answer status=0
        answer=$(cd "$tree" && timeout 30 "./$path" --help </dev/null 2>&1) || status=$?
        [[ $status -eq 0 && -n "$answer" ]] ||
            problem "'$command': $path says it answers --help, but ends with status $status: ${answer:0:200}"
    fi
    say "'$command': $path ($mode)"
}

while IFS= read -r line; do
    # Each command of a list or a pipeline by itself.
    line=${line//&&/;} line=${line//||/;} line=${line//|/;}
    IFS=';' read -ra commands <<<"$line"
    for command in "${commands[@]}"; do
        read -ra words <<<"$command"
        index=0
        while ((index < ${#words[@]})) &&
            [[ "${words[index]}" == sudo || "${words[index]}" == env ||
                "${words[index]}" =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
            index=$((index + 1))
        done
        ((index < ${#words[@]})) || continue
        program=${words[index]} shown=${words[*]}
        case $program in
        bash | sh)
            next=$((index + 1))
            while ((next < ${#words[@]})) && [[ "${words[next]}" == -* ]]; do next=$((next + 1)); done
            if ((next < ${#words[@]})); then check "$shown" "${words[next]}" no; fi
            ;;
        /*) ;; # an installed program
        */*) check "$shown" "$program" yes ;;
        esac
    done
done < <(command_lines)

for want in "${required[@]}"; do
    printf '%s\n' "${named[@]}" | grep -qxF -- "$want" || problem "the README names no command $want"
done
((checked > 0)) || problem "found no command of the tree's in $readme"
((failures == 0)) || fail "$failures of the README's commands would not run as written"
say "every command of the README that the tree holds runs as written ($checked)"
