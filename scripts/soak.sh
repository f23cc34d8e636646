#!/usr/bin/env bash
# A long soak of random user actions over every window of the program.
# Usage: scripts/soak.sh [actions] [seed]      (defaults: 1000000 actions, seed 1)
# The actions are split over one process per core (PSYTEST_SOAK_JOBS to
# change that); process i plays seed*1000+i. Builds build/ first if needed
# (PSYTEST_BUILD_DIR for another build directory).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
actions=${1:-1000000}
seed=${2:-1}
jobs=${PSYTEST_SOAK_JOBS:-$(nproc)}
build=${PSYTEST_BUILD_DIR:-build}

if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target tst_randomevents
driver="$build/tests/tst_randomevents"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
started=$(date +%s)
echo "soak: $actions actions, seed $seed: $jobs processes, seeds $((seed * 1000)) to $((seed * 1000 + jobs - 1))"

pids=()
for ((job = 0; job < jobs; ++job)); do
    count=$((actions / jobs + (job < actions % jobs ? 1 : 0)))
    ((count > 0)) || continue
    QT_QPA_PLATFORM=offscreen QTEST_FUNCTION_TIMEOUT=$((7 * 24 * 3600 * 1000)) \
        PSYTEST_SEED=$((seed * 1000 + job)) PSYTEST_ACTIONS=$count \
        "$driver" seeded -o "$logs/$job.txt,txt" >"$logs/$job.err" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
seconds=$(($(date +%s) - started))

# Each process prints one line of figures: key=value pairs. Add them up.
grep -h 'figures:' "$logs"/*.txt | sed 's/.*figures: //' | tr ' ' '\n' | awk -F= '
    $1 == "seed" || $1 == "ms" { next }
    NF == 2 { sum[$1] += $2; if (!($1 in seen)) { seen[$1] = 1; keys[++n] = $1 } }
    END {
        for (i = 1; i <= n; ++i) printf "soak: %-18s %d\n", keys[i], sum[keys[i]]
    }'
echo "soak: wall time ${seconds} s"

# A sanitizer build reports on standard error, and may carry on after it.
if grep -q -E 'runtime error|Sanitizer' "$logs"/*.err; then
    status=1
fi
if ((status != 0)); then
    echo "soak: FAILED" >&2
    grep -h -A200 '^FAIL!' "$logs"/*.txt >&2 || true
    grep -h -E -A30 'runtime error|Sanitizer' "$logs"/*.err >&2 || true
    exit 1
fi
echo "soak: nothing found"
