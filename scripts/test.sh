#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds what is needed, then runs the whole test suite (the preset "default",
# or "ci" with CI=true). With CI=true (or PSYTEST_SANITIZE=ON) the suite then
# runs a second time, built with the address and undefined-behaviour
# sanitizers (the preset "sanitize", in build-sanitize/); PSYTEST_SANITIZE=OFF
# leaves that run out even with CI=true. Arguments go to ctest.
# Exits non-zero when any run failed.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
every_core
bash scripts/setup.sh test
status=0
ctest --preset "$(build_preset)" "$@" || status=$?

sanitize=${PSYTEST_SANITIZE:-$([[ "${CI:-}" == true ]] && echo ON || echo OFF)}
if [[ "$sanitize" == ON ]]; then
    say "the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize
    ctest --preset sanitize "$@" || status=$?
fi
exit "$status"
