#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the program for 64-bit Windows on Debian with mingw-w64, tests it under
# Wine and makes a portable zip and an installer, all in build-windows/.
#
# Qt for Windows is built once from Debian's own qtbase source, the same version
# as the host's Qt (whose tools it uses), and only the installed Qt is kept, in
# $PSYTEST_CACHE (default /var/cache/psytest, or ~/.cache/psytest when that is
# not writable), under a name made of the qtbase version and a digest of the
# configure options. It is built again whenever that directory is missing.
#
# Usage: windows.sh [--packages-only | --qt-only | --bench] [CTEST_ARGUMENT...]
#        --packages-only  only install what is missing
#        --qt-only  only make sure the cached Qt is there
#        --bench    instead of the tests, scripts/bench.sh's measurements under
#                   Wine, into docs/performance.md's Wine section
# It builds with the preset "windows" (CMakePresets.json) in build-windows/.
# Environment: BENCH_CPU, BENCH_ROUNDS, BENCH_TRIPS  for --bench (default: the
#              last CPU, 4 rounds, 300 round trips)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh
every_core
source=$PWD
build=$source/build-windows

packages_only='' qt_only='' bench=''
if [[ "${1:-}" == --packages-only ]]; then
    packages_only=1
    shift
elif [[ "${1:-}" == --qt-only ]]; then
    qt_only=1
    shift
elif [[ "${1:-}" == --bench ]]; then
    bench=1
    shift
fi

# What the Linux build and tests need, then the cross tools (Debian's names).
bash scripts/install-packages.sh windows --needs scripts/packages.txt
read -ra packages <<<"$(sed 's/#.*//' scripts/packages-windows.txt | tr '\n' ' ')"
bash scripts/install-packages.sh windows "${packages[@]}"
[[ -z "$packages_only" ]] || exit 0

# ---- Qt for Windows, cached ------------------------------------------------

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
# Only what a Widgets program and its Qt Test tests need. Debian's source has
# no wintab headers (tabletevent); desktop OpenGL chosen at run time does not
# compile in qwindowswindow.cpp (opengl); DirectWrite 3 does not link in 6.4.2.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
    -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_sql_sqlite=OFF
    # The program loads its icon as PNG and carries the windows platform
    # plugin alone: no other image formats, and no Direct2D plugin, which
    # builds the whole windows plugin a second time.
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_direct2d=OFF
)
cache=${PSYTEST_CACHE:-/var/cache/psytest}
if ! mkdir -p "$cache" 2>/dev/null || [[ ! -w "$cache" ]]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/psytest
    mkdir -p "$cache"
fi
key=$( (printf '%s\n' "${qt_options[@]}" && cat cmake/mingw-w64.cmake) | sha256sum | cut -c1-12)
qt=$cache/qt-mingw-${qt_version%%[+-]*}-$key

# Debian's qtbase source for the host's version, fetched through a deb-src
# list of its own: the machine's apt configuration is not touched.
fetch_qt_source() {
    local into=$1 apt_dir=$1/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
    done >"$apt_dir/sources.list"
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/${file##*/}"
    done
    local apt=(apt-get -o Dir::Etc::SourceList="$apt_dir/sources.list"
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
        -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
    # Other archives may have no sources; qt6-base only has to be found in one.
    "${apt[@]}" update </dev/null || true
    (cd "$into" && "${apt[@]}" source --only-source "qt6-base=$qt_version" </dev/null)
}

build_qt() {
    local work
    work=$(mktemp -d "${TMPDIR:-/tmp}/psytest-qt.XXXXXX")
    # The build tree is large and of no use once Qt is installed.
    trap 'rm -rf "$work"' RETURN
    say "building Qt $qt_version for Windows into $qt (takes a while)"
    fetch_qt_source "$work"
    local src
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [[ -d "$src" ]] || die "apt-get source qt6-base=$qt_version unpacked nothing"
    # The toolchain stays with the installed Qt, whose own toolchain file
    # loads it; .complete marks a Qt that was built and installed in full.
    rm -rf "$qt"
    mkdir -p "$qt"
    cp cmake/mingw-w64.cmake "$qt/mingw-w64.cmake"
    cmake -S "$src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
        {
            tail -n 40 "$work/configure.log" >&2
            die "configuring Qt failed"
        }
    if ! cmake --build "$work/build" >"$work/build.log" 2>&1 ||
        ! cmake --install "$work/build" >"$work/install.log" 2>&1; then
        tail -n 40 "$work/build.log" "$work/install.log" >&2
        rm -rf "$qt"
        die "building Qt failed"
    fi
    record_qt_source "$src"
    touch "$qt/.complete"
}

# The source package and options the cached Qt was built from, which the
# packages name for the LGPL's sake, and the notices of the third-party code
# in it. A Qt cached before these records were kept has options of the same
# digest and the host's version, as it is built: its source is fetched again.
record_qt_source() {
    local src=$1
    python3 scripts/qt-third-party.py "$src" "$qt/psytest-third-party.txt"
    printf '%s\n' "qt6-base $qt_version" "${qt_options[@]}" >"$qt/psytest-source.txt"
}
record_cached_qt_source() {
    local work src
    work=$(mktemp -d "${TMPDIR:-/tmp}/psytest-qt.XXXXXX")
    trap 'rm -rf "$work"' RETURN
    say "recording the source of the cached Qt"
    fetch_qt_source "$work" >"$work/fetch.log" 2>&1 || {
        tail -n 20 "$work/fetch.log" >&2
        die "apt-get source qt6-base=$qt_version failed"
    }
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [[ -d "$src" ]] || die "apt-get source qt6-base=$qt_version unpacked nothing"
    record_qt_source "$src"
}

[[ -f "$qt/.complete" ]] || build_qt
[[ -f "$qt/psytest-source.txt" && -f "$qt/psytest-third-party.txt" ]] || record_cached_qt_source
say "Qt for Windows: $qt"
[[ -z "$qt_only" ]] || exit 0

# ---- The program and its tests ---------------------------------------------

PSYTEST_QT_WINDOWS=$qt cmake --preset windows
cmake --build --preset windows

# ---- Wine: a prefix of the build's own --------------------------------------

export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The Qt and the compiler's runtime the tests load, where Wine looks for DLLs.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
winpthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$runtime");$(winepath -w "$winpthread")"
export WINEPATH
# Made again when its settings below change.
prefix_version=4
if [[ "$(cat "$WINEPREFIX/.psytest" 2>/dev/null)" != "$prefix_version" ]]; then
    say "making the Wine prefix $WINEPREFIX"
    wineserver --kill 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    wineboot --init
    # Qt Test writes to stderr only when told to, stderr being no console here.
    wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /t REG_SZ /d 1 /f
    # Windows in a desktop of Wine's own, where focus and placing are Windows'.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x1024 /f
    # Wine draws the caption buttons with glyphs of its Marlett face, which
    # Debian's Wine does not find where fonts-wine puts it.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    # Captions are drawn in Tahoma, which has no Chinese: Windows links a
    # Chinese face to it, and so does this prefix.
    cjk=$(fc-match -f '%{file}' 'Noto Sans CJK TC:lang=zh-tw')
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v Tahoma /t REG_MULTI_SZ /d "${cjk##*/},Noto Sans CJK TC" /f
    wineserver --wait
    echo "$prefix_version" >"$WINEPREFIX/.psytest"
fi

# ---- Or the benchmarks, under Wine ------------------------------------------

bench_under_wine() {
    bash scripts/install-packages.sh windows hyperfine util-linux
    local results cores cpu rounds=${BENCH_ROUNDS:-4} trips=${BENCH_TRIPS:-300}
    results=$(mktemp -d)
    trap 'rm -rf "$results"' RETURN
    cores=$(nproc)
    cpu=${BENCH_CPU:-$((cores - 1))}
    {
        echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
        echo "cpu: $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
        echo "cores: $cores"
        echo "memory: $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
        echo "os: $(wine --version) on $(. /etc/os-release && echo "$PRETTY_NAME")"
        echo "kernel: $(uname -r)"
        echo "build: Release ($build), cross-built with mingw-w64"
        echo "hyperfine: $(hyperfine --version)"
        echo "pinning: benchmarks on CPU $cpu (taskset); Wine's server and Xvfb not pinned"
        echo "load: $(cut -d ' ' -f 1-3 /proc/loadavg) (1, 5, 15 min) at the start, other work included"
        echo "trips: $trips"
        echo "writer: scripts/windows.sh --bench"
        echo "how: run under Wine on the windows platform in Wine's own desktop" \
            "(\`scripts/windows.sh --bench\`): Wine, not Windows"
    } >"$results/machine.txt"
    wineserver --kill 2>/dev/null || true
    # Both sides draw text as the program does on Windows.
    bash tests/e2e/with-xvfb.sh bash -c 'wineserver --persistent=60 &&
        wine cmd /c exit </dev/null >/dev/null 2>&1 &&
        bash scripts/bench.sh --measure windows "$@"' \
        bench "$results" "$cpu" "$rounds" "$trips" "$build/psytest_floor.exe" "$build/psytest_bench.exe" \
        "$source/tests/wine/run.sh" windows:fontengine=freetype
    wineserver --kill || true
    sed -n 's/^qt /qt: Qt /p; s/^compiler /compiler: /p' "$results/windows-cycles-psytest.txt" \
        | tr -d '\r' >>"$results/machine.txt"
    python3 bench/report.py "$results" bench/findings-wine.md docs/performance.md \
        --section wine --platform "windows=Wine (windows platform)"
    say "wrote docs/performance.md's Wine section"
}
if [[ -n "$bench" ]]; then
    bench_under_wine
    exit
fi

# ---- The tests, under Wine and one X server ---------------------------------

# The offscreen platform on Windows reads fonts from one folder only: the one
# the Linux tests fall back to.
mkdir -p "$build/fonts"
cp -f "$(fc-match -f '%{file}' 'DejaVu Sans')" "$build/fonts/"
QT_QPA_FONTDIR=$(winepath -w "$build/fonts")
export QT_QPA_FONTDIR

status=0
# Wine's desktop belongs to the X server it was started on: none may be left
# from an earlier run. The Wine server then stays up for the whole run.
wineserver --kill 2>/dev/null || true
# Wine's services start with the first program and keep its output open:
# they start here, not in a test, whose end CTest would wait for.
bash tests/e2e/with-xvfb.sh bash -c 'wineserver --persistent=60 &&
    wine cmd /c exit </dev/null >/dev/null 2>&1 &&
    ctest --preset windows "$@"' \
    windows "$@" || status=$?
wineserver --kill || true
if ((status == 0)); then
    say "packages: $(echo "$build"/package/psytest-*-windows-x64.{zip,exe})"
    say "screenshots of every window: $build/screenshots/windows"
fi
exit "$status"
