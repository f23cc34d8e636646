#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program for the browser (WebAssembly) and writes a static site to
# build-web/site/, all in the Debian 13 chroot that scripts/test-debian13.sh
# uses (scripts/debian13-chroot.sh): Debian's emscripten and Qt for wasm,
# built once from Debian 13's qtbase source. Needs root, as that chroot does.
#
# Qt for wasm is kept in $PSYTEST_CACHE (default /var/cache/psytest, beside
# the Windows Qt), under a name made of the qtbase version and a digest of its
# configure options and of the emscripten version, and built again whenever
# that folder is missing. The build tree is build-web/ in this checkout.
#
# Usage: web.sh                  build the site
#        web.sh --serve [PORT]   build it, then serve it on 127.0.0.1 (default 8080)
#        web.sh --test [CTEST_ARGUMENT...]   build it, then run the web tests
#        web.sh --bench          build it, then measure it in the browser
#        web.sh --anchor         build it, then measure it against the anchor page
#                                (bench/web/anchor.sh: BENCH_LOADS, BENCH_LIGHTHOUSE_RUNS)
# Environment: PSYTEST_JOBS  parallel jobs (default: nproc)
#              PSYTEST_WEB_TESTS  "all" (the default): every in-process test
#                 runs in the browser too; "platform": only those of the code
#                 that meets the browser's platform (tests/CMakeLists.txt)
#              PSYTEST_CHROOT, PSYTEST_MIRROR  as scripts/debian13-chroot.sh says
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
checkout=$PWD
jobs=${PSYTEST_JOBS:-$(nproc)}
case "${PSYTEST_WEB_TESTS:-all}" in
all) all_tests=ON ;;
platform) all_tests=OFF ;;
*)
    echo "web: PSYTEST_WEB_TESTS is all or platform, not '$PSYTEST_WEB_TESTS'" >&2
    exit 1
    ;;
esac

say() { echo "web: $*"; }
die() {
    echo "web: $*" >&2
    exit 1
}

mode=build port=8080
case "${1:-}" in
--serve)
    mode=serve
    port=${2:-8080}
    [[ "$port" =~ ^[0-9]+$ ]] || die "--serve takes a port number, not '$port'"
    ;;
--test)
    mode=test
    shift
    ;;
--bench)
    mode=bench
    ;;
--anchor)
    mode=anchor
    ;;
"") ;;
*) die "unknown argument '$1' (web.sh [--serve [PORT] | --test [CTEST_ARGUMENT...] | --bench | --anchor])" ;;
esac

chroot_user=web
# shellcheck source=debian13-chroot.sh
source scripts/debian13-chroot.sh

cache=${PSYTEST_CACHE:-/var/cache/psytest}
mkdir -p "$cache"

# ---- Qt for wasm, cached ---------------------------------------------------

qt_version=$(in_chroot dpkg-query -W -f='${Version}' qt6-base-dev)
emscripten_version=$(in_chroot dpkg-query -W -f='${Version}' emscripten)
# Read to the end: a reader that stops early would end dpkg with SIGPIPE.
emscripten_dir=$(in_chroot dpkg -L emscripten | sed -n 's,/emscripten/emcc$,/emscripten,p' | sed -n 1p)
[[ -n "$emscripten_dir" ]] || die "found no emcc in Debian's emscripten package"
# Only what a Widgets program and its Qt Test tests need. Qt for wasm is built
# without threads, so any static host serves the site (no cross-origin isolation).
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON
    # The program loads its icon as PNG: no other image format is linked in.
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    # A third quicker to build on two cores, for a .wasm 1 % larger.
    -DQT_UNITY_BUILD=ON
)
# Our changes to Qt's own sources, applied in this order.
qt_patches=(scripts/qt-wasm-accessibility.patch)
key=$( (printf '%s\n' "${qt_options[@]}" "emscripten $emscripten_version" && cat "${qt_patches[@]}") |
    sha256sum | cut -c1-12)
qt_name=qt-wasm-${qt_version%%[+-]*}-$key
# The same paths outside and inside: the installed Qt names its own folder.
qt=/opt/psytest/$qt_name
chroot_bind "$cache/$qt_name" "$qt"
# Qt's configure looks for an Emscripten SDK; one that names Debian's
# emscripten as its own serves.
emsdk=/opt/psytest/emsdk
mkdir -p "$root$emsdk/upstream"
ln -sfn "$emscripten_dir" "$root$emsdk/upstream/emscripten"
# Qt reads the quoted part as a path below EMSDK.
# shellcheck disable=SC2016 # the line is Python, as the SDK writes it
printf "import os\nemsdk_path = os.path.dirname(os.path.abspath(__file__))\nEMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\n" \
    >"$root$emsdk/.emscripten"

build_qt() {
    local work=/tmp/psytest-qt-wasm
    say "building Qt $qt_version for WebAssembly into $cache/$qt_name (takes a while)"
    rm -rf "${root:?}$work"
    mkdir -p "$root$work/apt/lists/partial" "$root$work/apt/archives/partial"
    # Debian's qtbase source, the host Qt's own version, through a deb-src
    # list of its own: the chroot's apt configuration stays as it is.
    sed 's/^Types:.*/Types: deb-src/' "$root/etc/apt/sources.list.d/debian.sources" \
        >"$root$work/apt/source.sources"
    mkdir -p "$root$work/apt/parts"
    mv "$root$work/apt/source.sources" "$root$work/apt/parts/"
    local apt="apt-get -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$work/apt/parts"
    apt+=" -o Dir::State::Lists=$work/apt/lists -o Dir::Cache::Archives=$work/apt/archives"
    in_chroot sh -c "$apt update -q && cd $work && $apt source -q --only-source qt6-base=$qt_version" \
        >"$root$work/source.log" 2>&1 || {
        tail -n 20 "$root$work/source.log" >&2
        die "apt-get source qt6-base=$qt_version failed"
    }
    local src
    src=$(cd "$root$work" && find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [[ -n "$src" ]] || die "apt-get source qt6-base=$qt_version unpacked nothing"
    src=$work/${src#./}
    local patch
    for patch in "${qt_patches[@]}"; do
        cp "$patch" "$root$work/change.patch"
        in_chroot patch -d "$src" -p1 --forward --batch -i "$work/change.patch" >"$root$work/patch.log" 2>&1 || {
            cat "$root$work/patch.log" >&2
            die "$patch does not apply to qtbase $qt_version"
        }
    done
    find "$root$qt" -mindepth 1 -delete
    local host_cmake
    host_cmake=/usr/lib/$(in_chroot dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake
    in_chroot env EMSDK="$emsdk" cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$emscripten_dir/cmake/Modules/Platform/Emscripten.cmake" \
        -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
        "${qt_options[@]}" >"$root$work/configure.log" 2>&1 || {
        tail -n 40 "$root$work/configure.log" >&2
        die "configuring Qt for wasm failed (the whole log: $root$work/configure.log)"
    }
    if ! in_chroot env EMSDK="$emsdk" cmake --build "$work/build" --parallel "$jobs" \
        >"$root$work/build.log" 2>&1 ||
        ! in_chroot cmake --install "$work/build" >"$root$work/install.log" 2>&1; then
        tail -n 40 "$root$work/build.log" "$root$work/install.log" >&2
        find "$root$qt" -mindepth 1 -delete
        die "building Qt for wasm failed (the logs: $root$work/)"
    fi
    touch "$root$qt/.complete"
    # The build tree is large and of no use once Qt is installed.
    rm -rf "${root:?}$work"
}

[[ -f "$root$qt/.complete" ]] || build_qt
say "Qt for wasm: $cache/$qt_name"

# ---- The program, its tests and the site -------------------------------------

# The checkout itself, at a fixed place: the build tree is build-web/ in it.
src=/src/psytest-web
chroot_bind "$checkout" "$src"
build=$src/build-web
# A build tree configured with another Qt (its options or patches changed)
# is configured afresh: CMake keeps the toolchain its first run included.
qt_stamp=$checkout/build-web/.psytest-qt
if [[ -f "$checkout/build-web/CMakeCache.txt" && "$(cat "$qt_stamp" 2>/dev/null)" != "$qt_name" ]]; then
    say "build-web/ was configured for another Qt; configuring it afresh"
    rm -rf "$checkout/build-web/CMakeCache.txt" "$checkout/build-web/CMakeFiles"
fi
mkdir -p "$checkout/build-web"
echo "$qt_name" >"$qt_stamp"
in_chroot env EMSDK="$emsdk" "$qt/bin/qt-cmake" -S "$src" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DPSYTEST_WERROR=ON -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
    -DPSYTEST_QT_SOURCE="$qt_version" -DPSYTEST_WEB_ALL_TESTS="$all_tests"
in_chroot env EMSDK="$emsdk" cmake --build "$build" --parallel "$jobs"
say "the site: $checkout/build-web/site"

# Installs the packages of a folder of the build tree from its committed lock
# (npm ci), again only when the lock changes.
npm_install() {
    local folder=$1
    cmp -s "$root$folder/package-lock.json" "$root$folder/node_modules/.psytest-lock" && return
    say "installing the packages of ${folder#"$build"/} (npm ci)"
    # A certificate authority that Node is told to trust here (a proxy's, in
    # NODE_EXTRA_CA_CERTS) is trusted by npm in the chroot too.
    local trust=()
    if [[ -f "${NODE_EXTRA_CA_CERTS:-}" ]]; then
        cp "$NODE_EXTRA_CA_CERTS" "$root/tmp/psytest-extra-ca.crt"
        trust=(NODE_EXTRA_CA_CERTS=/tmp/psytest-extra-ca.crt)
    fi
    in_chroot env ${trust[@]+"${trust[@]}"} sh -c "cd $folder &&
        npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.psytest-lock"
}

if [[ "$mode" == test ]]; then
    # Before CTest's own web_npm, which has no trust of the host's to pass on.
    npm_install "$build/tests/web"
    status=0
    in_chroot env EMSDK="$emsdk" ctest --test-dir "$build" -L web --output-on-failure \
        --parallel "$jobs" "$@" || status=$?
    say "web tests: $( ((status == 0)) && echo passed || echo "failed (exit $status)")"
    exit "$status"
fi

if [[ $mode == serve ]]; then
    # On this machine, not in the chroot: the site is plain files, and the
    # chroot is left for others (unmounted, its lock given back).
    unmount_all
    trap - EXIT
    exec 9>&-
    exec python3 web/serve.py "$checkout/build-web/site" "$port"
fi

# ---- Measured in the browser -------------------------------------------------

if [[ "$mode" == anchor ]]; then
    # The anchor's packages, the harness's puppeteer-core and Lighthouse, from
    # their committed lock, in a folder of the build tree.
    work=$build/bench/web/against
    mkdir -p "$root$work"
    cp bench/web/package.json bench/web/package-lock.json "$root$work/"
    npm_install "$work"
    results=$build/bench/web/anchor-results
    rm -rf "${root:?}$results"
    mkdir -p "$root$results"
    settings=()
    for name in BENCH_LOADS BENCH_LIGHTHOUSE_RUNS BENCH_SITE_KIND; do
        [[ -n "${!name:-}" ]] && settings+=("$name=${!name}")
    done
    in_chroot env ${settings[@]+"${settings[@]}"} HOME="$results/home" XDG_RUNTIME_DIR="$results/runtime" \
        bash -c "mkdir -p $results/home && mkdir -m 700 $results/runtime &&
            exec bash $src/bench/web/anchor.sh $build/site $work $results"
    python3 bench/web/anchor_report.py "$checkout/build-web/bench/web/anchor-results" bench/findings-web.md \
        docs/performance.md
    say "wrote the table against the anchor into docs/performance.md and bench/findings-web.md"
    exit 0
fi

if [[ "$mode" == bench ]]; then
    # The same program natively, with the chroot's Qt (the one Qt for wasm
    # is built from), for the browser's switching to be set against.
    native=$src/build-bench-native
    in_chroot cmake -S "$src" -B "$native" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release \
        -DPSYTEST_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
    in_chroot cmake --build "$native" --parallel "$jobs" --target psytest_bench
    # The harness and the runner share the browser tests' puppeteer-core.
    npm_install "$build/tests/web"
    runner=$build/tests/web/run.mjs
    [[ -f "$root$runner" ]] || die "the in-process tests' runner $runner is missing"
    # Kept in the build tree, so that the section can be written again
    # (bench/report.py) from the same figures.
    results=$build/bench/web/results
    rm -rf "${root:?}$results"
    mkdir -p "$root$results"
    settings=()
    for name in BENCH_CPUS BENCH_ROUNDS BENCH_TRIPS BENCH_LOADS; do
        [[ -n "${!name:-}" ]] && settings+=("$name=${!name}")
    done
    in_chroot env ${settings[@]+"${settings[@]}"} XDG_RUNTIME_DIR="$results/runtime" \
        bash -c "mkdir -m 700 $results/runtime && exec bash $src/bench/web/measure.sh \
            $build $native $runner $results"
    python3 bench/report.py "$checkout/build-web/bench/web/results" bench/findings-web.md \
        docs/performance.md --section web --browser
    say "wrote docs/performance.md (the figures: build-web/bench/web/results)"
fi
