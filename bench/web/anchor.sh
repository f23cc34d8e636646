#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The site against the anchor page (bench/web/anchor.py), in one run: both
# served by web/serve.py on free ports of 127.0.0.1, each by a server of its
# own (each with its own policy and origin, so that the site's service worker
# and cache are its own), measured by against.mjs in headless Chromium, then
# Lighthouse's accessibility, best practices and performance (its mobile
# preset) for each. scripts/web.sh --bench runs it;
# it runs on any machine with python3, node, npm's packages of
# bench/web/package.json installed in WORK, and chromium (and brotli for the
# anchor's .br twins).
#
# Usage: anchor.sh SITE MODEL WORK RESULTS
#   SITE     the built site (build-web/site)
#   MODEL    the windows as the build describes them (build-web/model.json)
#   WORK     a folder with bench/web/package.json's packages installed (npm ci)
#   RESULTS  where the figures go: against.json, lighthouse-NAME-N.json, machine.txt
# Environment: BENCH_LOADS  visits of each kind per page (default 7, the least)
#              BENCH_LIGHTHOUSE_RUNS  Lighthouse runs per page (default 3; the median counts)
#              PSYTEST_CHROMIUM  the browser (default /usr/bin/chromium)
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../tests/e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"
# shellcheck source=../machine.sh
source "$source_dir/bench/machine.sh"
[[ $# -eq 4 ]] || {
    echo "usage: anchor.sh SITE MODEL WORK RESULTS" >&2
    exit 2
}
site=$(realpath -m "$1") model=$(realpath -m "$2") work=$(realpath -m "$3") results=$(realpath -m "$4")
loads=${BENCH_LOADS:-7}
lighthouse_runs=${BENCH_LIGHTHOUSE_RUNS:-3}
chromium=${PSYTEST_CHROMIUM:-/usr/bin/chromium}
[[ -f "$site/index.html" ]] || {
    echo "anchor: no site in $site; build it first (scripts/web.sh)" >&2
    exit 1
}
[[ -d "$work/node_modules/lighthouse" && -d "$work/node_modules/jspsych" ]] || {
    echo "anchor: $work has not bench/web/package.json's packages (npm ci there)" >&2
    exit 1
}
((loads >= 7)) || echo "anchor: $loads visits each: fewer than the 7 the figures need" >&2
mkdir -p "$results"

# The harness beside its packages, where node finds them.
cp "$source_dir/bench/web/against.mjs" "$source_dir/bench/web/probes.mjs" "$source_dir/bench/web/browsing.mjs" "$work/"
anchor=$results/anchor
rm -rf "$anchor"
python3 "$source_dir/bench/web/anchor.py" "$model" "$work/node_modules" "$anchor"

servers=()
stop_servers() {
    local pid
    for pid in "${servers[@]}"; do stop_child "$pid"; done
}
trap stop_servers EXIT
# Starts web/serve.py on folder $2; its address goes to $served.
serve() {
    local log=$results/serve-$1.log address='http://127\.0\.0\.1:[0-9]+'
    python3 -u "$source_dir/web/serve.py" "$2" 0 >"$log" 2>&1 &
    servers+=($!)
    wait_for_line "$log" "$address" 30 "$!" || {
        cat "$log" >&2
        echo "anchor: the server of $2 gave no address" >&2
        exit 1
    }
    served=$(grep -o -m 1 -E "$address" "$log")/
}
serve site "$site"
site_url=$served
serve anchor "$anchor"
anchor_url=$served

{
    machine_lines
    echo "browser: $("$chromium" --version 2>/dev/null | head -n 1)"
    echo "node: $(node --version)"
    for package in jspsych @jspsych/plugin-html-button-response lighthouse puppeteer-core; do
        echo "package: $package $(node -p "require(process.argv[1]).version" "$work/node_modules/$package/package.json")"
    done
    echo "site: ${site#"$source_dir"/}"
    echo "anchor twins: $(find "$anchor" -name '*.br' -o -name '*.gz' | sed 's/.*\.//' | sort -u | tr '\n' ' ')"
    echo "loads: $loads"
    echo "lighthouse runs: $lighthouse_runs"
    echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min) at the start, other work included"
} >"$results/machine.txt"

echo "anchor: $loads visits of each kind of $site_url (the site) and $anchor_url (the anchor)"
PSYTEST_CHROMIUM=$chromium node "$work/against.mjs" "$loads" "$results/against.json" \
    "site=dom=$site_url" "anchor=anchor=$anchor_url"

for ((run = 1; run <= lighthouse_runs; run++)); do
    for name in site anchor; do
        url=$site_url
        [[ $name == anchor ]] && url=$anchor_url
        echo "anchor: Lighthouse $run of $lighthouse_runs on the $name"
        # A fresh profile each run (Lighthouse's own), the mobile preset.
        CHROME_PATH=$chromium "$work/node_modules/.bin/lighthouse" "$url" --quiet \
            --only-categories=accessibility,best-practices,performance \
            --output=json --output-path="$results/lighthouse-$name-$run.json" \
            --chrome-flags="--headless=new --no-sandbox"
    done
done
sed -i "s|^load: .* at the start|& and $(cut -d ' ' -f 1-3 /proc/loadavg) at the end|" "$results/machine.txt"
