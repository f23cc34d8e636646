#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser's figures, in the Debian 13 chroot (scripts/web.sh --bench runs
# it there): the site's cold and warm loads as web/serve.py serves it, then
# rounds of switching to test C and back, the program built natively with the
# same Qt and the program in headless Chromium taking turns.
#
# Usage: measure.sh BUILD NATIVE_BUILD RUNNER RESULTS
#   BUILD         the browser build tree (its site/, bench/web/ and tests/web/)
#   NATIVE_BUILD  the native Release build tree of bench/
#   RUNNER        the in-process test runner (tests/web/run.mjs in BUILD)
#   RESULTS       the folder the figures go to
# Environment: BENCH_CPUS  two CPUs, "native,second" (default: the last two): in
#                          the switching, the native side runs on the first and
#                          the browser on both; the loads are not pinned, the
#                          browser has every CPU as a user's has
#              BENCH_ROUNDS  rounds of switching of each side in turn (default 8)
#              BENCH_TRIPS   round trips per round (default 200)
#              BENCH_LOADS   cold loads and warm loads each (default 20)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/../.."
# shellcheck source=bench/machine.sh
source bench/machine.sh
build=$1 native=$2 runner=$3 results=$4

cores=$(nproc)
IFS=, read -r native_cpu second_cpu <<<"${BENCH_CPUS:-$((cores > 1 ? cores - 1 : 0)),$((cores > 2 ? cores - 2 : 0))}"
rounds=${BENCH_ROUNDS:-8}
trips=${BENCH_TRIPS:-200}
loads=${BENCH_LOADS:-20}
browser_cpus=$native_cpu,$second_cpu

{
    machine_lines
    echo "browser: $(chromium --version 2>/dev/null | head -n 1)"
    echo "node: $(node --version)"
    echo "emscripten: $(dpkg-query -W -f='${Version}' emscripten)"
    echo "build: Release, the browser's in $build, the native one in $native"
    echo "pinning: switching native on CPU $native_cpu, in the browser on CPUs $browser_cpus (taskset); loads not pinned"
    echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min) at the start, other work included"
    echo "trips: $trips"
    echo "loads: $loads"
} >"$results/machine.txt"

# ---- Loads of the site ---------------------------------------------------------

echo "bench: $loads cold and $loads warm loads of the site"
bash bench/web/loads.sh "$build/tests/web/bench-loads.mjs" "$build/site" "$loads" "$results/loads.json" |
    tee "$results/loads.txt"

# ---- Switching, natively and in the browser ------------------------------------

echo "bench: switching to test C and back, $rounds rounds of $trips round trips a side"
for ((round = 1; round <= rounds; round++)); do
    QT_QPA_PLATFORM=offscreen taskset -c "$native_cpu" "$native/bench/psytest_bench" switch "$trips" Form4 \
        >"$results/native-switch-$round.txt"
    taskset -c "$browser_cpus" node "$runner" "$build/bench/web/psytest_bench.js" switch "$trips" Form4 \
        >"$results/browser-switch-$round.txt"
done
sed -n 's/^qt /qt: Qt /p; s/^compiler /compiler: /p' "$results/native-switch-1.txt" >>"$results/machine.txt"
# A shared machine's load moves during a run: both ends are recorded.
sed -i "s|^load: .* at the start|& and $(cut -d ' ' -f 1-3 /proc/loadavg) at the end|" "$results/machine.txt"
grep -h '^switch ' "$results/browser-switch-$rounds.txt"
