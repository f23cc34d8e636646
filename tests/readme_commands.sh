#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's commands run as written, and those of docs/*.md: every program
# a command names by its path in the tree is there, tracked by git as
# executable (100755; without git, executable on disk), a script with a #!
# line that bash -n reads when it is a shell script, and answers --help when
# it says it does. "bash FILE" needs FILE alone. A command is a line of a sh
# block ("$ " prompt and comment left out), or a line of an untagged block or
# a span of the text that starts with ./ (after sudo and variables). Paths
# that git ignores (build/...) are what a build makes, and left.
# Usage: readme_commands.sh TREE [COMMAND...]   COMMANDs the README must name
set -euo pipefail

# shellcheck source=../scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"

tree=$(cd "$1" && pwd)
shift
required=("$@")
[[ -f "$tree/README.md" ]] || fail "no $tree/README.md"
in_git=false
if git -C "$tree" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    [[ "$(git -C "$tree" rev-parse --show-toplevel)" == "$tree" ]]; then
    in_git=true
fi

# The command lines of the document DOCUMENT, as the head says.
command_lines() {
    awk '
        function run_here(text) {
            return text ~ /^[ \t]*((sudo|env)[ \t]+)?([A-Za-z_][A-Za-z0-9_]*=[^ \t]*[ \t]+)*\.\//
        }
        /^[ \t]*```/ {
            if (fence) { fence = 0; next }
            fence = 1
            kind = $0
            sub(/^[ \t]*```[ \t]*/, "", kind)
            sub(/[ \t].*/, "", kind)
            next
        }
        fence && kind ~ /^(sh|bash|shell|console)$/ { sub(/^[ \t]*\$[ \t]+/, ""); sub(/(^|[ \t])#.*/, ""); print; next }
        fence && kind == "" { if (run_here($0)) { sub(/(^|[ \t])#.*/, ""); print } next }
        fence { next }
        {
            line = $0
            while (match(line, /`[^`]+`/)) {
                span = substr(line, RSTART + 1, RLENGTH - 2)
                line = substr(line, RSTART + RLENGTH)
                if (run_here(span)) print span
            }
        }
    ' "$1"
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

# check COMMAND PATH NEED_EXECUTABLE, of the document in $document
check() {
    local command="$document: $1" path=${2#./} executable=$3 file mode first
    file=$tree/$path
    if ignored "$path"; then
        say "'$command': $path is made by a build, not checked"
        return
    fi
    if [[ "$document" == README.md ]]; then named+=("$2"); fi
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

documents=(README.md)
for file in "$tree"/docs/*.md; do
    if [[ -f "$file" ]]; then documents+=("docs/${file##*/}"); fi
done
for document in "${documents[@]}"; do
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
    done < <(command_lines "$tree/$document")
done

for want in "${required[@]}"; do
    printf '%s\n' "${named[@]}" | grep -qxF -- "$want" || problem "the README names no command $want"
done
((${#named[@]} > 0)) || problem "found no command of the tree's in README.md"
((failures == 0)) || fail "$failures of the commands of the README and docs/ would not run as written"
say "every command of the README and docs/ that the tree holds runs as written ($checked)"
