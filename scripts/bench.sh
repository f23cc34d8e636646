#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the program's start-up, window switching and memory against the bare-Qt
# floor, under Xvfb (xcb) and on the offscreen platform, and writes the results
# to docs/performance.md. Installs what is missing and builds in Release first.
#
# Environment: BENCH_CPUS  two CPUs, "benchmarks,Xvfb" (default: the last two)
#              BENCH_ROUNDS  rounds of switching of each side in turn (default 8)
#              BENCH_TRIPS   round trips per test window (default 1000)
#              BENCH_OUTPUT  where the results go (default docs/performance.md)
#              BENCH_SECTION  another system's name (e.g. debian13): the results replace
#                             only that section of BENCH_OUTPUT, with bench/findings-NAME.md
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
# shellcheck source=../bench/machine.sh
source bench/machine.sh
build="build-bench"

# One platform's measurements, into $results; the CPU to pin to is $cpu.
# Elsewhere (Wine) the programs, what runs them, and the platform with its
# options follow.
measure() {
    local platform=$1 results=$2 cpu=$3 rounds=$4 trips=$5
    local floor=${6:-$build/bench/psytest_floor} ours=${7:-$build/bench/psytest_bench} runner=${8:-}
    local pin=(taskset -c "$cpu")
    local start=("${pin[@]}" ${runner:+"$runner"})
    export QT_QPA_PLATFORM=${9:-$platform}

    # Start-ups fall into a fast and a slow mode (under Xvfb about 55 and 80 ms), in
    # spells; many short rounds spread the spells over both sides.
    say "$platform: start-up, 20 rounds of 5 runs each"
    for ((round = 1; round <= 20; round++)); do
        "${pin[@]}" hyperfine --shell=none --style basic --warmup 1 --runs 5 \
            --export-json "$results/$platform-startup-$round.json" \
            "${runner:+$runner }$floor startup" "${runner:+$runner }$ours startup"
    done
    for ((run = 1; run <= 10; run++)); do
        "${start[@]}" "$floor" startup >>"$results/$platform-menu-floor.txt"
        "${start[@]}" "$ours" startup >>"$results/$platform-menu-psytest.txt"
    done

    say "$platform: switching to test C and back, $rounds rounds of $trips round trips"
    for ((round = 1; round <= rounds; round++)); do
        "${start[@]}" "$floor" switch "$trips" >"$results/$platform-switch-floor-$round.txt"
        "${start[@]}" "$ours" switch "$trips" Form4 >"$results/$platform-switch-psytest-$round.txt"
    done

    say "$platform: $((trips * 10)) open-close cycles of test C"
    "${start[@]}" "$floor" switch $((trips * 10)) >"$results/$platform-cycles-floor.txt"
    "${start[@]}" "$ours" switch $((trips * 10)) Form4 >"$results/$platform-cycles-psytest.txt"

    say "$platform: $trips round trips to every test window"
    "${start[@]}" "$ours" switch "$trips" >"$results/$platform-every-psytest.txt"
}

if [[ "${1:-}" == --measure ]]; then
    shift
    measure "$@"
    exit
fi

bash scripts/install-packages.sh bench \
    cmake ninja-build g++ qt6-base-dev qt6-qpa-plugins libgl-dev \
    xvfb xauth hyperfine python3 util-linux

cmake --preset bench >/dev/null
cmake --build --preset bench

cores=$(nproc)
IFS=, read -r bench_cpu x_cpu <<<"${BENCH_CPUS:-$((cores > 1 ? cores - 1 : 0)),$((cores > 2 ? cores - 2 : 0))}"
rounds=${BENCH_ROUNDS:-8}
trips=${BENCH_TRIPS:-1000}
output=${BENCH_OUTPUT:-docs/performance.md}

results=$(mktemp -d)
on_exit rm -rf "$results"
# Qt complains on every start without one; both sides would pay for the message.
export XDG_RUNTIME_DIR=$results/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

{
    machine_lines
    echo "build: Release ($build)"
    echo "hyperfine: $(hyperfine --version)"
    echo "pinning: benchmarks on CPU $bench_cpu, Xvfb on CPU $x_cpu (taskset)"
    echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min) at the start, other work included"
    echo "trips: $trips"
} >"$results/machine.txt"

taskset -c "$x_cpu" bash tests/e2e/with-xvfb.sh \
    bash "$0" --measure xcb "$results" "$bench_cpu" "$rounds" "$trips"
bash "$0" --measure offscreen "$results" "$bench_cpu" "$rounds" "$trips"

sed -n 's/^qt /qt: Qt /p; s/^compiler /compiler: /p' "$results/offscreen-cycles-psytest.txt" \
    >>"$results/machine.txt"
section=${BENCH_SECTION:-}
python3 bench/report.py "$results" "bench/findings${section:+-$section}.md" "$output" \
    ${section:+--section "$section"}
say "wrote $output"
