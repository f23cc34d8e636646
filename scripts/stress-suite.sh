#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the whole suite many times where a false failure shows: RUNS times
# (default 12) beside a CPU hog on every core, then twice at once, each run
# pinned to two cores of its own (two suites on one build tree, each as on a
# two-core machine). Prints a table of the tests that failed, how often, and
# the first lines each first failed with; a run that left no results failed
# as a whole. Builds build/ once, first.
# Usage: scripts/stress-suite.sh [RUNS]     (takes about half an hour)
# Run it before a change to tests/e2e or to the way windows are shown lands.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
runs=${1:-12}
[[ "$runs" =~ ^[0-9]+$ ]] || die "usage: $0 [RUNS]"
cores=$(nproc)
((cores >= 4)) || die "two suites pinned to two cores each need 4 cores; this machine has $cores"

bash scripts/install-packages.sh stress --needs scripts/packages-stress.txt
bash scripts/setup.sh test

work=build/stress
rm -rf "$work"
mkdir -p "$work"
hog=
stop_hog() {
    if [[ -n "$hog" ]]; then
        kill "$hog" 2>/dev/null || true
        wait "$hog" 2>/dev/null || true
    fi
    hog=
}
on_exit stop_hog

# One run of the suite, named $1, with $2 jobs, under the command that
# follows, if any: its results as JUnit XML, its output beside them.
suite() {
    local name=$1 jobs=$2
    shift 2
    "$@" ctest --preset default -j "$jobs" \
        --output-junit "$PWD/$work/$name.xml" >"$work/$name.log" 2>&1 || true
    [[ -s "$work/$name.xml" ]] || warn "run $name left no results, a failed run; see $work/$name.log"
    names+=("$name")
}
names=()

started=$SECONDS
say "$runs runs of the suite beside a CPU hog on all $cores cores"
stress-ng --cpu "$cores" --cpu-method matrixprod --quiet >/dev/null 2>&1 &
hog=$!
for ((run = 1; run <= runs; ++run)); do
    suite "hog-$run" "$cores"
    say "run $run of $runs done ($((SECONDS - started)) s)"
done
stop_hog

# The first four of the cores this script may use (taskset may have narrowed
# them, to leave others to other work).
mapfile -t usable < <(grep '^Cpus_allowed_list:' /proc/self/status | cut -f2 | tr ',' '\n' |
    awk -F- '{ for (core = $1; core <= ($2 == "" ? $1 : $2); ++core) print core }')
say "two runs at once, pinned to cores ${usable[0]},${usable[1]} and ${usable[2]},${usable[3]}"
suite pinned-1 2 taskset -c "${usable[0]},${usable[1]}" &
first=$!
suite pinned-2 2 taskset -c "${usable[2]},${usable[3]}" &
second=$!
wait "$first" "$second"
# Each ran in a subshell of its own.
names+=(pinned-1 pinned-2)
say "all runs done in $((SECONDS - started)) s"

python3 - "$work" "${names[@]}" <<'EOF'
"""The table: each test that failed, in how many runs, and its first
failure; the tests that were skipped, which is no pass either; and the runs
that left no results, which failed as a whole."""
import os
import sys
import xml.etree.ElementTree as ElementTree

work, runs = sys.argv[1], sys.argv[2:]
failed, first, skipped, lost = {}, {}, {}, []
for run in runs:
    path = os.path.join(work, f"{run}.xml")
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError) as error:
        log = os.path.join(work, f"{run}.log")
        try:
            with open(log, errors="replace") as file:
                tail = [line.rstrip() for line in file if line.strip()][-8:]
        except OSError:
            tail = [f"(no log at {log} either)"]
        lost.append((run, str(error), tail))
        continue
    for case in root.iter("testcase"):
        if case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            skipped.setdefault(case.get("name"), []).append(run)
            continue
        if case.get("status") in ("fail", "failed") or case.find("failure") is not None:
            name = case.get("name")
            failed.setdefault(name, []).append(run)
            if name not in first:
                output = case.findtext("system-out") or ""
                lines = [line for line in output.splitlines() if line.strip()]
                wanted = [line for line in lines
                          if any(word in line for word in ("FAIL", "Assert", "Sanitizer"))]
                first[name] = (run, (wanted or lines)[-8:])
print(f"\n{len(runs)} runs: {', '.join(runs)}")
for name, where in sorted(skipped.items()):
    print(f"skipped: {name} in {len(where)} of {len(runs)} ({', '.join(where)})")
for run, error, tail in lost:
    print(f"\nrun {run} failed: it left no results ({error}); its log ends:")
    for line in tail:
        print("    " + line)
if not failed and not lost:
    print("every test passed in every run")
    sys.exit(0)
if not failed:
    sys.exit(1)
print(f"\n| test | failed in | runs |\n|---|---|---|")
for name, where in sorted(failed.items(), key=lambda item: -len(item[1])):
    print(f"| {name} | {len(where)} of {len(runs)} | {', '.join(where)} |")
for name, (run, lines) in first.items():
    print(f"\n{name}, first in {run}:")
    for line in lines:
        print("    " + line)
sys.exit(1)
EOF
