#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program for the browser and writes a static site to
# build-web/site/: the windows' code compiled to WebAssembly with Debian's
# emscripten, drawing into the page's own elements (toolkit/document/). It
# installs what is missing as scripts/setup.sh does (scripts/packages-web.txt).
#
# Usage: web.sh                  build the site
#        web.sh --serve [PORT]   build it, then serve it on 127.0.0.1 (default 8080)
#        web.sh --test [CTEST_ARGUMENT...]   build it, then run its tests in
#                                chromium and firefox-esr (ctest -L web)
#        web.sh --bench          build it, then measure it beside an anchor page
#                                (bench/web/anchor.sh: BENCH_LOADS, BENCH_LIGHTHOUSE_RUNS)
# It builds with the preset "web" (CMakePresets.json) in build-web/.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
every_core

mode=build port=8080
case "${1:-}" in
--serve)
    mode=serve
    port=${2:-8080}
    [[ "$port" =~ ^[0-9]+$ ]] || die "--serve takes a port number, not '$port'"
    ;;
--test)
    mode="test"
    shift
    ;;
--bench)
    mode=bench
    ;;
"") ;;
*) die "unknown argument '$1' (web.sh [--serve [PORT] | --test [CTEST_ARGUMENT...] | --bench])" ;;
esac

bash scripts/install-packages.sh web --needs scripts/packages-web.txt
# Debian's emscripten runs its JavaScript tools with the node on the PATH,
# and finds their modules (acorn) where Debian puts them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
build="build-web"
if [[ -f $build/CMakeCache.txt ]] && ! grep -q '^PSYTEST_FRONT_END:STRING=document$' $build/CMakeCache.txt; then
    say "$build/ was configured for another build; configuring it afresh"
    rm -rf "$build"
fi
cmake --preset web >/dev/null
cmake --build --preset web
say "the site: $PWD/$build/site"

case $mode in
serve)
    exec python3 web/serve.py "$build/site" "$port"
    ;;
test)
    status=0
    ctest --preset web "$@" || status=$?
    say "web tests: $( ((status == 0)) && echo passed || echo "failed (exit $status)")"
    exit "$status"
    ;;
bench)
    # The anchor's packages, the harness's puppeteer-core and Lighthouse,
    # from their committed lock, in a folder of the build tree.
    work=$build/bench/web/against
    mkdir -p "$work"
    cp bench/web/package.json bench/web/package-lock.json "$work/"
    if ! cmp -s "$work/package-lock.json" "$work/node_modules/.psytest-lock"; then
        (cd "$work" && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.psytest-lock)
    fi
    results=$build/bench/web/anchor-results
    rm -rf "$results"
    mkdir -p "$results/home"
    HOME=$PWD/$results/home bash bench/web/anchor.sh "$build/site" "$build/model.json" "$work" "$results"
    python3 bench/web/anchor_report.py "$results" bench/findings-web.md docs/performance.md
    say "wrote the table against the anchor into docs/performance.md and bench/findings-web.md"
    ;;
esac
