#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the marks of scripts/packages.txt: in a clean Debian root that has
# only the packages of the lines marked "build" and "run" (made with
# mmdebstrap, minbase, without recommended packages), scripts/run.sh with
# PSYTEST_NO_INSTALL=1 must find nothing missing, configure without a
# warning, build, and start the program (--version); the tests must
# configure there too, leaving out what they lack. Needs root.
#
# Usage: test-build-set.sh [SUITE]   (bookworm, the default, or trixie)
# The root is kept as a tarball in $PSYTEST_CACHE (default /var/cache/psytest)
# and made again when the packages or the archive change, or after a week.
# Environment: PSYTEST_MIRROR  the Debian archive (default: apt's for this machine)
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
who=build-set
# shellcheck source=lib.sh
source scripts/lib.sh

suite=${1:-bookworm}
readonly MAX_AGE_DAYS=7
((EUID == 0)) || die "this needs root (it makes a root with mmdebstrap and chroots into it); run it as root, e.g. sudo $0"
bash scripts/install-packages.sh build-set mmdebstrap debian-archive-keyring

mirror=${PSYTEST_MIRROR:-}
if [[ -z "$mirror" ]]; then
    host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    # shellcheck disable=SC2016 # apt's own placeholders
    mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(IDENTIFIER)' 2>/dev/null |
        awk -v suite="$host" '$2 == suite && $3 == "Packages" { print $1; exit }')
fi
[[ -n "$mirror" ]] || die "found no Debian archive in apt's sources; name one with PSYTEST_MIRROR=http://..."
packages=$(bash scripts/install-packages.sh build-set --list debian --run scripts/packages.txt)

cache=${PSYTEST_CACHE:-/var/cache/psytest}
tarball=$cache/build-set-$suite.tar
stamp=$(printf 'suite: %s\nmirror: %s\npackages: %s\n' "$suite" "$mirror" "$packages")
mkdir -p "$cache"
exec 9>"$tarball.lock"
flock -w 1800 9 || die "another run holds $tarball.lock"
current=
if [[ -f "$tarball" && -f "$tarball.stamp" ]]; then
    made=$(sed -n 's/^made: //p' "$tarball.stamp")
    age_days=$((($(date +%s) - $(date -d "${made:-1970-01-01}" +%s)) / 86400))
    [[ "$(grep -v '^made: ' "$tarball.stamp")" == "$stamp" ]] && ((age_days < MAX_AGE_DAYS)) && current=1
fi
if [[ -z "$current" ]]; then
    say "making a $suite root with $packages, from $mirror"
    rm -f "$tarball" "$tarball.stamp"
    # mmdebstrap makes a tarball of a name that ends in .tar.
    rm -rf "${tarball%.tar}.new.tar"
    mmdebstrap --quiet --variant=minbase --include="${packages// /,}" "$suite" "${tarball%.tar}.new.tar" \
        "$mirror" || die "mmdebstrap failed"
    mv "${tarball%.tar}.new.tar" "$tarball"
    { printf '%s\n' "$stamp"; echo "made: $(date -u +%Y-%m-%d)"; } >"$tarball.stamp"
else
    say "reusing the $suite root in $tarball (made $made)"
fi

work=$(mktemp -d)
root=$work/root
remove_root() {
    ! mountpoint -q "$root/proc" || umount "$root/proc"
    rm -rf --one-file-system "$work"
}
on_exit remove_root
mkdir "$root"
tar -xf "$tarball" -C "$root"
mount -t proc proc "$root/proc"
src=/src/psytest
# shellcheck source=copy-tree.sh
source scripts/copy-tree.sh
copy_tree "$root$src"

say "scripts/run.sh --version with PSYTEST_NO_INSTALL=1 in the $suite root"
status=0
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PSYTEST_NO_INSTALL=1 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd $src && bash scripts/run.sh --version" >"$work/run.log" 2>&1 || status=$?
cat "$work/run.log"
# The tests configure there too, without their tools: they are left out,
# with a warning each.
say "configuring the tests too, without their tools"
tests_status=0
chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "cd $src && cmake --preset default -B build-tests -DPSYTEST_ALL_TESTS=OFF" \
    >"$work/tests.log" 2>&1 || tests_status=$?
grep -E '^CMake (Error|Warning)|is missing' "$work/tests.log" || true
problems=()
((tests_status == 0)) || problems+=("configuring the tests failed (exit $tests_status): $(tail -n 20 "$work/tests.log")")
((status == 0)) || problems+=("scripts/run.sh ended with exit status $status")
grep -q '^setup: missing:' "$work/run.log" && problems+=("the set-up found something missing")
grep -q '^CMake Warning' "$work/run.log" && problems+=("configuring warned")
grep -qx "psytest [0-9.]*" "$work/run.log" || problems+=("the program did not answer --version")
if ((${#problems[@]} > 0)); then
    printf 'build-set: FAIL: %s\n' "${problems[@]}" >&2
    exit 1
fi
say "passed: $suite's $(wc -w <<<"$packages") packages of the build and run lines configure, build and start the program"
