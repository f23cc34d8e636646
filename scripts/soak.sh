#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long soak of random user actions over every window of the program.
# Usage: scripts/soak.sh [actions] [seed]      (defaults: 1000000 actions, seed 1)
# The actions are split over one process per core (PSYTEST_SOAK_JOBS to
# change that); process i plays seed*1000+i. Builds build/ first if needed
# (PSYTEST_BUILD_DIR for another tree, configured already: build-sanitize/,
# say).
# PSYTEST_SOAK_PLATFORM chooses the window system: offscreen (the default),
# xcb (an Xvfb for each process) or wayland (a headless weston for each).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
actions=${1:-1000000}
seed=${2:-1}
jobs=${PSYTEST_SOAK_JOBS:-$(nproc)}
build=${PSYTEST_BUILD_DIR:-build}
platform=${PSYTEST_SOAK_PLATFORM:-offscreen}

# How each process is started, and on what.
environment=(QT_QPA_PLATFORM="$platform")
case $platform in
offscreen) server=() ;;
xcb) server=(bash tests/e2e/with-xvfb.sh) ;;
wayland)
    # with-weston.sh chooses the platform itself.
    environment=()
    server=(bash tests/e2e/with-weston.sh)
    ;;
*) die "PSYTEST_SOAK_PLATFORM=$platform is none of offscreen, xcb and wayland" ;;
esac

if [[ ! -f "$build/build.ninja" ]]; then
    cmake --preset default -B "$build"
fi
cmake --build "$build" --target tst_randomevents
driver="$build/tests/tst_randomevents"
if [[ "$platform" == wayland ]] && grep -q '^PSYTEST_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    # Whole stacks, for the suppression of what Qt leaves in Mesa's EGL, and
    # what Qt's Wayland clipboard leaks. (Qt 6.4's Wayland plugin tends to
    # abort on a race of its own in such a build: see tests/CMakeLists.txt.)
    suppressions=$PWD/tests/randomevents/wayland.supp
    environment+=("LSAN_OPTIONS=fast_unwind_on_malloc=0:suppressions=$suppressions")
fi

logs=$(mktemp -d)
on_exit rm -rf "$logs"
started=$(date +%s)
say "$actions actions, seed $seed, on $platform: $jobs processes," \
    "seeds $((seed * 1000)) to $((seed * 1000 + jobs - 1))"

pids=() players=() failed=()
for ((job = 0; job < jobs; ++job)); do
    count=$((actions / jobs + (job < actions % jobs ? 1 : 0)))
    ((count > 0)) || continue
    env "${environment[@]}" QTEST_FUNCTION_TIMEOUT=$((7 * 24 * 3600 * 1000)) \
        PSYTEST_SEED=$((seed * 1000 + job)) PSYTEST_ACTIONS=$count \
        "${server[@]}" "$driver" seeded -o "$logs/$job.txt,txt" >"$logs/$job.err" 2>&1 &
    pids+=($!) players+=("$job")
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        status=1
        failed+=("${players[$i]}")
    fi
done
seconds=$(($(date +%s) - started))

# Each process prints one line of figures: key=value pairs. Add them up.
# One that aborted printed none.
{ grep -h 'figures:' "$logs"/*.txt || true; } | sed 's/.*figures: //' | tr ' ' '\n' | awk -F= '
    $1 == "seed" || $1 == "ms" { next }
    NF == 2 { sum[$1] += $2; if (!($1 in seen)) { seen[$1] = 1; keys[++n] = $1 } }
    END {
        for (i = 1; i <= n; ++i) printf "soak: %-18s %d\n", keys[i], sum[keys[i]]
    }'
say "wall time ${seconds} s"

# A sanitizer build reports on standard error, and may carry on after it.
if grep -q -E 'runtime error|Sanitizer' "$logs"/*.err; then
    status=1
fi
if ((status != 0)); then
    warn FAILED
    grep -h -A200 '^FAIL!' "$logs"/*.txt >&2 || true
    grep -h -E -A30 'runtime error|Sanitizer' "$logs"/*.err >&2 || true
    # A process that aborts (a signal, an assertion) writes no report.
    for job in "${failed[@]}"; do
        if ! grep -q '^FAIL!' "$logs/$job.txt" 2>/dev/null; then
            warn "process $job (seed $((seed * 1000 + job))) ended with no report:"
            grep -h -m5 -E 'Assertion|QFATAL|Received signal' "$logs/$job.err" >&2 ||
                tail -n 20 "$logs/$job.err" >&2
        fi
    done
    exit 1
fi
say "nothing found"
