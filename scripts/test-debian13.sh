#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the test suite (scripts/test.sh with CI=true: the package test and the
# sanitizer pass included) inside a Debian 13 (trixie) chroot, made with
# debootstrap (scripts/debian13-chroot.sh). Needs
# root: it runs debootstrap and mounts /proc, /sys and /dev into the chroot.
#
# Usage: test-debian13.sh [CTEST_ARGUMENT...]  the suite; arguments go to ctest
#        test-debian13.sh --bench             scripts/bench.sh there, which writes
#                                             docs/performance.md's Debian 13 section
#        test-debian13.sh --chroot-only       only make the chroot current
# Environment: PSYTEST_CHROOT, PSYTEST_MIRROR  as scripts/debian13-chroot.sh says
#              PSYTEST_SANITIZE  as scripts/test.sh says, passed on
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
say() { echo "test-debian13: $*"; }
die() {
    echo "test-debian13: $*" >&2
    exit 1
}

bench= chroot_only=
if [[ "${1:-}" == --bench ]]; then
    bench=1
    shift
elif [[ "${1:-}" == --chroot-only ]]; then
    chroot_only=1
    shift
fi

chroot_user=test-debian13
# shellcheck source=debian13-chroot.sh
source scripts/debian13-chroot.sh
if [[ -n "$chroot_only" ]]; then
    say "the chroot in $root is current"
    exit 0
fi

src=/src/psytest
chroot_copy_tree "$src"
say "$(in_chroot sh -c '. /etc/os-release && echo "$PRETTY_NAME"'), $(in_chroot dpkg-query -W -f='Qt ${Version}' qt6-base-dev), $(in_chroot g++ --version | head -n 1)"

if [[ -n "$bench" ]]; then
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
in_chroot env CI=true ${PSYTEST_SANITIZE:+PSYTEST_SANITIZE=$PSYTEST_SANITIZE} sh -c 'cd "$1" && shift && exec bash scripts/test.sh "$@"' test "$src" "$@" || status=$?
say "Debian 13 suite: $( ((status == 0)) && echo passed || echo "failed (exit $status)")"
exit "$status"
