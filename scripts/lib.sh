# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# What every script of the project does the same way: saying, failing,
# cleaning up and waiting for something under a bound. Source it:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# A script's messages start with its name: set `who` first to choose another.

: "${who:=$(basename "${0%.sh}")}"

say() { printf '%s: %s\n' "$who" "$*"; }
warn() { printf '%s: %s\n' "$who" "$*" >&2; }
die() {
    warn "$@"
    exit 1
}
# A test's failure: the same, under the name tests read for.
fail() { die "FAIL: $*"; }

# on_exit COMMAND...: runs COMMAND when the script ends, however it ends; the
# last registered runs first. Each command runs once, and one that fails does
# not keep the others from running. Only the process that registered them runs
# them: a subshell forked before it has reset the traps it inherited (a
# watchdog signalled at once) just ends.
declare -a lib_exit_commands=()
lib_exit_owner=
lib_run_exit_commands() {
    local status=$? index
    trap - EXIT
    [[ "$BASHPID" == "$lib_exit_owner" ]] || exit "$status"
    for ((index = ${#lib_exit_commands[@]} - 1; index >= 0; index--)); do
        eval "${lib_exit_commands[index]}" || true
    done
    lib_exit_commands=()
    exit "$status"
}
on_exit() {
    lib_exit_commands+=("$(printf '%q ' "$@")")
    lib_exit_owner=$BASHPID
    # Bash runs it on INT and TERM too: no trap of those for a subshell to
    # inherit.
    trap lib_run_exit_commands EXIT
}

# wait_until SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, and
# returns 0 then; after SECONDS it says WHAT did not happen and returns 1.
# For conditions that no event announces (a window's state, a file's
# content): a condition that has one is waited for on it instead.
wait_until() {
    local seconds=$1 what=$2 deadline
    shift 2
    deadline=$((SECONDS + seconds))
    until "$@"; do
        if ((SECONDS >= deadline)); then
            warn "$what did not happen within $seconds s"
            return 1
        fi
        sleep 0.05
    done
}

# build_preset: the preset of build/, "ci" under CI=true (warnings as errors;
# CI machines are throw-away, so the package test may install there), else
# "default".
build_preset() {
    if [[ "${CI:-}" == true ]]; then echo ci; else echo default; fi
}

# every_core: builds and suites take one job per core, unless CMake's and
# CTest's own CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL say
# otherwise (CMakePresets.json leaves the number to them).
every_core() {
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
}
