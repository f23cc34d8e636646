#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what is needed, then runs the whole test suite. With CI=true (or
# PSYTEST_SANITIZE=ON) the suite then runs a second time, built with the
# address and undefined-behaviour sanitizers, in build-sanitize/;
# PSYTEST_SANITIZE=OFF leaves that run out even with CI=true.
# Exits non-zero when any run failed.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh test
run_suite() {
    ctest --test-dir "$1" --output-on-failure --timeout 300 -j "$(nproc)" "${@:2}"
}

status=0
run_suite build "$@" || status=$?

sanitize=${PSYTEST_SANITIZE:-$([[ "${CI:-}" == true ]] && echo ON || echo OFF)}
if [[ "$sanitize" == ON ]]; then
    echo "test: the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DPSYTEST_SANITIZE=ON -DPSYTEST_WERROR=ON -DPSYTEST_PACKAGE_TEST=OFF
    cmake --build build-sanitize --parallel "$(nproc)"
    # Leak checking is on by default; a stack trace makes any report usable.
    export UBSAN_OPTIONS=print_stacktrace=1
    run_suite build-sanitize "$@" || status=$?
fi
exit "$status"
