# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The Debian 13 (trixie) chroot of scripts/test-debian13.sh, made with
# mmdebstrap from the Debian archive that this machine's apt uses, with the
# Debian column of scripts/packages.txt and packages-ci.txt. Sourced, as root,
# by a script that has sourced scripts/lib.sh; on return the chroot is current
# and mounted, and in_chroot runs a command in it. The mounts go when the
# script exits.
#
# The chroot is kept in $PSYTEST_CHROOT (default /var/cache/psytest/debian13)
# and reused, upgraded, while it is current: made for the same package lists and
# archive, less than a week ago. Otherwise it is made again.
# Environment: PSYTEST_MIRROR  the Debian archive to use (default: read from apt's sources)

readonly SUITE=trixie MAX_AGE_DAYS=7
root=${PSYTEST_CHROOT:-/var/cache/psytest/debian13}

((EUID == 0)) || die "this needs root (it runs mmdebstrap and mounts /proc, /sys and /dev into a chroot);" \
    "run it as root, e.g. sudo $0"
# shellcheck disable=SC2154 # who, as scripts/lib.sh sets it
bash scripts/install-packages.sh "$who" mmdebstrap debian-archive-keyring
arch=$(dpkg --print-architecture)
host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# The archive for trixie itself and, where apt has them, its updates and
# security suites: apt's own for this machine, the host's codename replaced.
# Each is "URI SUITE".
if [[ -n "${PSYTEST_MIRROR:-}" ]]; then
    entries=("${PSYTEST_MIRROR%/} $SUITE")
else
    # shellcheck disable=SC2016 # apt's own placeholders
    mapfile -t entries < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
        awk -v host="$host" -v suite="$SUITE" '$1 ~ /^https?:\/\// {
            sub(/\/$/, "", $1)
            release = $2
            if (host != "" && index(release, host) == 1) release = suite substr(release, length(host) + 1)
            if (release ~ ("^" suite "(-updates|-security)?$")) print $1, release
        }' | LC_ALL=C sort -u)
fi
[[ " ${entries[*]/%/,} " == *" $SUITE, "* ]] ||
    die "found no Debian archive for suite '${host:-?}' in apt's sources; name one with PSYTEST_MIRROR=http://..."

# What makes a chroot current, besides its age.
packages="$(sed 's/#.*//' scripts/packages.txt scripts/packages-ci.txt | awk -F '|' 'NF > 1 { print $2 }' |
    tr -s ' \t\n' ' ')"
stamp_text=$(printf 'suite: %s\narch: %s\nsources: %s\npackages: %s\n' \
    "$SUITE" "$arch" "$(printf '%s, ' "${entries[@]}")" "$packages")

mkdir -p "$(dirname "$root")"
root=$(realpath -m "$root")
exec 9>"$root.lock"
flock -w 3600 9 || die "another run holds $root.lock"

mounted=()
chroot_processes() {
    local pid
    for pid in /proc/[0-9]*; do
        [[ "$(readlink "$pid/root" 2>/dev/null)" != "$root" ]] || echo "${pid#/proc/}"
    done
}
no_chroot_processes() { [[ -z "$(chroot_processes)" ]]; }
kill_chroot_processes() {
    local pids
    mapfile -t pids < <(chroot_processes)
    ((${#pids[@]} > 0)) || return 0
    say "ending processes left in the chroot: ${pids[*]}"
    kill "${pids[@]}" 2>/dev/null || true
    wait_until 5 "the end of those processes" no_chroot_processes ||
        kill -KILL "${pids[@]}" 2>/dev/null || true
}
unmount_all() {
    kill_chroot_processes
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || {
            warn "${mounted[i]} is busy; detaching it lazily"
            umount -l "${mounted[i]}" || warn "could not unmount ${mounted[i]}"
        }
    done
    mounted=()
}
on_exit unmount_all

# Nothing of the host may be mounted in a chroot that is about to be deleted.
mounts_under() { awk -v dir="$1/" 'index($5, dir) == 1 { print $5 }' /proc/self/mountinfo; }

# proc, sys, dev and dev/pts as the host's, private so that nothing mounted
# inside reaches the host; fresh tmpfs for dev/shm and run.
mount_all() {
    [[ -z "$(mounts_under "$root")" ]] ||
        die "something is mounted in $root already (an earlier run still going?): $(mounts_under "$root" | tr '\n' ' ')"
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
    mount --bind /dev "$root/dev" && mounted+=("$root/dev")
    mount --make-private "$root/dev"
    mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
    mount --make-private "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
    mount -t tmpfs -o mode=755,nosuid,nodev tmpfs "$root/run" && mounted+=("$root/run")
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

# In the background, so that a signal reaches the traps at once rather than when
# the command ends; the exit's cleanup ends what is left in the chroot.
in_chroot() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive "$@" &
    wait $!
}

current=
if [[ -f "$root/.psytest-stamp" ]]; then
    made=$(sed -n 's/^made: //p' "$root/.psytest-stamp")
    age_days=$((($(date +%s) - $(date -d "${made:-1970-01-01}" +%s)) / 86400))
    if [[ "$(grep -v '^made: ' "$root/.psytest-stamp")" == "$stamp_text" ]] && ((age_days < MAX_AGE_DAYS)); then
        current=1
    fi
fi

if [[ -n "$current" ]]; then
    say "reusing the chroot in $root (made $made), upgrading it"
    mount_all
    in_chroot apt-get update -q
    in_chroot apt-get -y -q upgrade
else
    if [[ -e "$root" ]]; then
        say "the chroot in $root is out of date; making it again"
        [[ -z "$(mounts_under "$root")" ]] || die "something is mounted in $root; not deleting it"
        rm -rf --one-file-system "$root"
    fi
    say "making a Debian 13 ($SUITE, $arch) chroot in $root from ${entries[0]% *}"
    # An interrupted mmdebstrap can leave its own mounts behind.
    [[ -z "$(mounts_under "$root.new")" ]] || die "something is mounted in $root.new; unmount it first"
    rm -rf --one-file-system "$root.new"
    # With the packages' recommendations, as apt installs them; packages
    # installed later must not start their services either.
    mapfile -t lines < <(printf 'deb %s main\n' "${entries[@]}")
    read -ra names <<<"$packages"
    # shellcheck disable=SC2016 # the hook's own argument
    mmdebstrap --quiet --variant=minbase --arch="$arch" --aptopt='APT::Install-Recommends "true"' \
        --include="$(IFS=, && echo "${names[*]}")" \
        --customize-hook='printf "#!/bin/sh\nexit 101\n" >"$1/usr/sbin/policy-rc.d" && chmod 755 "$1/usr/sbin/policy-rc.d"' \
        "$SUITE" "$root.new" "${lines[@]}" || die "mmdebstrap failed: does ${entries[0]% *} serve $SUITE for $arch?"
    mv "$root.new" "$root"
    mount_all
    { printf '%s\n' "$stamp_text"; echo "made: $(date -u +%Y-%m-%d)"; } >"$root/.psytest-stamp"
fi

# The tree copied afresh into the chroot's $1 (scripts/copy-tree.sh).
# shellcheck source=copy-tree.sh
source scripts/copy-tree.sh
chroot_copy_tree() {
    local src=$1
    rm -rf --one-file-system "${root:?}$src"
    copy_tree "$root$src"
}
