#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the test suite (scripts/test.sh with CI=true: the package test and the
# sanitizer pass included) inside a Debian 13 (trixie) chroot, made with
# mmdebstrap (scripts/debian13-chroot.sh). Needs root: it makes the root and
# mounts /proc, /sys and /dev into it. The suites' JUnit results are copied
# out, into build-debian13/ (build.xml, build-sanitize.xml).
#
# Usage: test-debian13.sh [CTEST_ARGUMENT...]  the suite; arguments go to ctest
#        test-debian13.sh --bench             scripts/bench.sh there, which writes
#                                             docs/performance.md's Debian 13 section
#        test-debian13.sh --chroot-only       only make the chroot current
# Environment: PSYTEST_CHROOT, PSYTEST_MIRROR  as scripts/debian13-chroot.sh says
#              PSYTEST_SANITIZE  as scripts/test.sh says, passed on
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=lib.sh
source scripts/lib.sh

mode=suite
case "${1:-}" in
--bench | --chroot-only)
    mode=${1#--}
    shift
    ;;
esac

# shellcheck source=debian13-chroot.sh
source scripts/debian13-chroot.sh
if [[ "$mode" == chroot-only ]]; then
    say "the chroot in $root is current"
    exit 0
fi

src=/src/psytest
chroot_copy_tree "$src"
# shellcheck disable=SC2016 # expanded in the chroot
say "$(in_chroot sh -c '. /etc/os-release && echo "$PRETTY_NAME"'), $(in_chroot dpkg-query -W -f='Qt ${Version}' qt6-base-dev), $(in_chroot g++ --version | head -n 1)"

if [[ "$mode" == bench ]]; then
    settings=(BENCH_SECTION=debian13)
    for name in BENCH_CPUS BENCH_ROUNDS BENCH_TRIPS; do
        [[ -z "${!name:-}" ]] || settings+=("$name=${!name}")
    done
    before=$(sha256sum <docs/performance.md)
    in_chroot env "${settings[@]}" sh -c "cd $src && exec bash scripts/bench.sh"
    if [[ "$(sha256sum <docs/performance.md)" == "$before" ]]; then
        cp "$root$src/docs/performance.md" docs/performance.md
        say "wrote the Debian 13 section of docs/performance.md"
    else
        cp "$root$src/docs/performance.md" docs/performance.md.debian13
        say "docs/performance.md changed meanwhile; the new one is docs/performance.md.debian13"
    fi
    exit
fi

say "running scripts/test.sh with CI=true in the chroot"
status=0
# shellcheck disable=SC2016 # expanded in the chroot
in_chroot env CI=true ${PSYTEST_SANITIZE:+PSYTEST_SANITIZE=$PSYTEST_SANITIZE} \
    sh -c 'cd "$1" && shift && exec bash scripts/test.sh "$@"' test "$src" "$@" || status=$?
rm -rf build-debian13
mkdir -p build-debian13
for tree in build build-sanitize; do
    [[ ! -f "$root$src/$tree/junit.xml" ]] || cp "$root$src/$tree/junit.xml" "build-debian13/$tree.xml"
done
say "Debian 13 suite: $( ((status == 0)) && echo passed || echo "failed (exit $status)")"
exit "$status"
