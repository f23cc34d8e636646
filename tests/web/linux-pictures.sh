#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linux pictures the browser's are compared with: the program built
# natively against the same Qt (the host Qt of the chroot the web build runs
# in) into a build tree of its own, and walked by tests/e2e/e2e.sh under Xvfb.
# They are published as ROOT/linux (tests/e2e/in-pictures.sh).
# Usage: linux-pictures.sh SOURCE BUILD ROOT
set -euo pipefail

if (($# != 3)); then
    echo "usage: $0 SOURCE BUILD ROOT" >&2
    exit 2
fi
src=$1 build=$2 root=$3
mkdir -p "$build"
log=$build/linux-pictures.log
# The wasm toolchain's variables are not the native build's.
unset EMSDK CMAKE_TOOLCHAIN_FILE
if ! { cmake -S "$src" -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
    cmake --build "$build" --target psytest; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "FAIL: the native program did not build (the whole log: $log)" >&2
    exit 1
fi
export QT_QPA_PLATFORM=xcb
exec bash "$src/tests/e2e/in-pictures.sh" "$root" linux \
    bash "$src/tests/e2e/with-xvfb.sh" bash "$src/tests/e2e/e2e.sh" "$build/psytest"
